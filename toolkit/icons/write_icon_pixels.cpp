// Build tool: writes the pixels of the icons' PNG renderings as C++ arrays,
// so that the programs make their window icon from pixel data compiled in,
// without decoding an image or asking the image plugins at start.
// Usage: write_icon_pixels OUT.cpp PROGRAM SIZE FILE.png [PROGRAM SIZE FILE.png ...]

#include <QImage>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: %s OUT.cpp PROGRAM SIZE FILE.png ...\n", argv[0]);
        return 2;
    }
    std::string text =
        "// Written by write_icon_pixels from the icons' PNG renderings; not edited by hand.\n"
        "#include \"toolkit/icons/icon_pixels.h\"\n\nnamespace tavolan {\n\nnamespace {\n";
    std::string table;
    for (int i = 2; i + 2 < argc; i += 3) {
        const std::string program = argv[i], size = argv[i + 1];
        const QImage image =
            QImage(QString::fromLocal8Bit(argv[i + 2])).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != std::stoi(size) || image.height() != image.width()) {
            std::fprintf(stderr, "%s: not a square PNG of %s pixels\n", argv[i + 2], size.c_str());
            return 1;
        }
        const std::string name = "k_" + program + "_" + size;
        text += "const unsigned int " + name + "[] = {\n";
        char cell[16];
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const unsigned int*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                std::snprintf(cell, sizeof cell, "0x%08x,", row[x]);
                text += cell;
                if (x % 8 == 7) text += '\n';
            }
        }
        text += "};\n";
        table += "    {\"" + program + "\", " + size + ", " + name + "},\n";
    }
    text += "\n}  // namespace\n\nconst IconPixels kIconPixels[] = {\n" + table +
            "    {nullptr, 0, nullptr},\n};\n\n}  // namespace tavolan\n";
    FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
