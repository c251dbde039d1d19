#!/usr/bin/python3
# What a screen reader receives from both programs, read on the accessibility
# bus (AT-SPI) as the reader reads it, not through QAccessible inside the
# program: the trace point as a newly focused item named with its numbers, a
# new picture as a notice shown with its description, each control focused
# with its own name and no caption that would name it instead, the bars' values
# as they mean, the windows with their names and a window role.
#
#   tst_screen_reader.py QUINTPLOT NESTPLOT
#
# Starts its own Xvfb, window manager, D-Bus session and accessibility bus.
# When these cannot be started it skips (exit 77), and fails under CI=true.
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
CI = os.environ.get("CI") == "true"
failures = []
procs = []
tmp = tempfile.mkdtemp(prefix="tst_screen_reader.")
log = open(os.path.join(tmp, "log.txt"), "w")


def cleanup():
    for p in reversed(procs):
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            continue
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
    log.close()
    shutil.rmtree(tmp, ignore_errors=True)


def unavailable(why):
    print("cannot listen on the accessibility bus: " + why)
    cleanup()
    sys.exit(1 if CI else SKIP)


def start(args, env=None, pass_fds=()):
    p = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, env=env,
                         start_new_session=True, pass_fds=pass_fds)
    procs.append(p)
    return p


def until(seconds, check):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return True
        time.sleep(0.1)
    return False


def quiet(args):
    return subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=10).returncode == 0


if len(sys.argv) != 3:
    print("usage: tst_screen_reader.py QUINTPLOT NESTPLOT")
    sys.exit(2)
QUINTPLOT, NESTPLOT = sys.argv[1:3]

for tool in ("Xvfb", "dbus-daemon", "openbox", "xdotool", "/usr/libexec/at-spi-bus-launcher"):
    if not shutil.which(tool):
        unavailable(tool + " is not installed (scripts/install-deps installs it)")

# --- a private desktop ---------------------------------------------------------------------------
for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "SESSION_MANAGER",
             "QT_ACCESSIBILITY", "QT_QPA_PLATFORM"):
    os.environ.pop(name, None)
run_dir = os.path.join(tmp, "run")
os.mkdir(run_dir, 0o700)
os.environ.update(HOME=tmp, XDG_RUNTIME_DIR=run_dir, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                  DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(tmp, "bus"))
read_end, write_end = os.pipe()
start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
      pass_fds=(write_end,))
os.close(write_end)
ready, _, _ = select.select([read_end], [], [], 30)
number = os.read(read_end, 16).decode().strip() if ready else ""
if not number.isdigit():
    unavailable("Xvfb did not start")
os.environ["DISPLAY"] = ":" + number
start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
       "--address=" + os.environ["DBUS_SESSION_BUS_ADDRESS"]])
if not until(30, lambda: os.path.exists(os.path.join(tmp, "bus"))):
    unavailable("the D-Bus session did not start")
start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
if not until(30, lambda: quiet(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"])):
    unavailable("the accessibility bus did not start")
# A window manager gives the windows the keyboard, as on a desktop.
start(["openbox", "--sm-disable"])
if not until(30, lambda: quiet(["xdotool", "get_num_desktops"])):
    unavailable("openbox did not start")

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as e:
    unavailable("python3-gi with gir1.2-atspi-2.0 is missing: %s" % e)

# --- the listener --------------------------------------------------------------------------------
events = []  # (type, detail1, source, name, role) in the order they arrived


def heard(event):
    try:
        name, role = event.source.get_name(), event.source.get_role()
    except GLib.Error:
        return
    events.append((event.type, event.detail1, event.source, name, role))


listener = Atspi.EventListener.new(heard)
for kind in ("object:state-changed:focused", "object:state-changed:showing", "window:activate"):
    listener.register(kind)
context = GLib.MainContext.default()


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(seconds, check):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        found = check()
        if found:
            return found
        time.sleep(0.02)
    return None


def focused_since(start_at, role=None):
    """The last object that took the focus after events[start_at:]."""
    for e in reversed(events[start_at:]):
        if e[0] == "object:state-changed:focused" and e[1] == 1 and (role is None or e[4] == role):
            return e
    return None


def check(ok, what):
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok:
        failures.append(what)


def key(*keys, settle=1.0, wait=None):
    """Presses keys; returns the index of the first event after them."""
    pump(0.2)
    at = len(events)
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(keys), timeout=20)
    if wait:
        wait_for(5, lambda: wait(at))
    pump(settle)
    return at


def focus_named(at, name, role):
    return lambda start_at: next((e for e in events[at if start_at is None else start_at:]
                                  if e[0] == "object:state-changed:focused" and e[1] == 1 and e[3] == name
                                  and e[4] == role), None)


def notice(name):
    return lambda at: next((e for e in events[at:] if e[0] == "object:state-changed:showing" and e[1] == 1
                            and e[4] == Atspi.Role.NOTIFICATION and e[3] == name), None)


def notices(at, name):
    return [e for e in events[at:] if e[0] == "object:state-changed:showing" and e[1] == 1
            and e[4] == Atspi.Role.NOTIFICATION and e[3] == name]


def labelled_by(obj):
    return [r for r in obj.get_relation_set() if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]


def run(program):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="C.UTF-8")
    work = tempfile.mkdtemp(dir=tmp)
    return subprocess.Popen([program], cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)


def stop(p):
    try:
        os.killpg(p.pid, signal.SIGTERM)
        p.wait(10)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()


def activated(name):
    return lambda a: next((e for e in events[a:] if e[0] == "window:activate" and e[3] == name), None)


def walk_focus(count):
    """Tabs count times; the (name, role) of each control focused."""
    seen = []
    for _ in range(count):
        at = key("Tab", settle=0.3, wait=lambda a: focused_since(a))
        e = focused_since(at)
        seen.append((e[3], e[4], labelled_by(e[2])) if e else None)
    return seen


QUINT_PICTURE = "y = 1(x^ 3)+ 0 のグラフ、中心 (0, 0)、拡大率 %s"

# --- quintplot -----------------------------------------------------------------------------------
p = run(QUINTPLOT)
first = wait_for(30, lambda: focus_named(0, "実行", Atspi.Role.PUSH_BUTTON)(0))
if not first:
    stop(p)
    unavailable("quintplot's window was never focused on the bus")
window = next((e for e in events if e[0] == "window:activate"), None)
check(window is not None and window[4] == Atspi.Role.FRAME and window[3] == "quintplot 多項式のグラフ",
      "quintplot's window is a frame named for the program and the window: %s" % ((window[3:] if window else None),))

# Enter on the focused Go button presses it, as Space does.
at = key("Return", wait=notice(QUINT_PICTURE % "1"))
check(len(notices(at, QUINT_PICTURE % "1")) == 1, "Enter on the Go button: the new picture, once, as a notice")

at = key("Tab", wait=focus_named(None, "描画面", Atspi.Role.CHART))
surface = focused_since(at)
check(surface is not None and surface[4] == Atspi.Role.CHART and
      surface[2].get_description() == QUINT_PICTURE % "1", "Tab: the surface, a chart that describes the picture")

previous = None
# The middle sample lies just left of x = 0, where y = x^3 crosses the axis:
# a step over it says so.
PASSED = "、x 軸との交点を通過"
for keys, said in ((["Right"], "x = 0, y = 0, 傾き 0"),
                   (["Right"], "x = 0.0002, y = 0, 傾き 0" + PASSED),
                   (["Left"], "x = 0, y = 0, 傾き 0" + PASSED),
                   (["shift+Right"], "x = 0.2, y = 0.008, 傾き 0.12" + PASSED),
                   (["shift+Left"], "x = 0, y = 0, 傾き 0" + PASSED),
                   (["Home"], "x = -0.9998, y = -0.999, 傾き 2.999, 左端"),
                   (["ctrl+Right"], "x 軸との交点 (3 重解)、y 軸との交点、変曲点 (傾き 0)、x = 0, y = 0, 傾き 0、1 点中 1 点目"),
                   (["End"], "x = 1, y = 1, 傾き 3, 右端"),
                   (["Down"], "導関数 x = 1, y' = 3、画面より上, 右端"),
                   (["Up"], "x = 1, y = 1, 傾き 3, 右端")):
    at = key(*keys, settle=0.3, wait=focus_named(None, said, Atspi.Role.LIST_ITEM))
    e = focus_named(at, said, Atspi.Role.LIST_ITEM)(at)
    moved = e is not None and previous is not None and e[2] != previous
    check(e is not None and e[2].get_state_set().contains(Atspi.StateType.FOCUSED) and
          e[2].get_parent().get_role() == Atspi.Role.CHART and (previous is None or moved),
          "%s: the focus moves to the surface's item \"%s\"" % ("+".join(keys), said))
    previous = e[2] if e else previous

# Ctrl+G says what it did.
for said in ("目盛り線を表示しました", "目盛り線を消しました"):
    at = key("ctrl+g", wait=notice(said))
    check(notice(said)(at) is not None, "Ctrl+G: %s" % said)

# Enter recentres as a click on the trace point's dot: at x = 1, y = 1 the
# dot's column 400 and row 0 are held to the surface's last column, 399.
MOVED = "y = 1(x^ 3)+ 0 のグラフ、中心 (0.995, 1)、拡大率 1"
at = key("Return", wait=notice(MOVED))
check(len(notices(at, MOVED)) == 1, "Enter on the surface at the right end: the picture recentred there, once")
# On a point of interest at its x: the root at 0, whose dot is now below the picture.
BACK = "y = 1(x^ 3)+ 0 のグラフ、中心 (0, 0.005)、拡大率 1"
at = key("ctrl+Left", settle=0.3, wait=lambda a: focused_since(a, Atspi.Role.LIST_ITEM))
at = key("Return", wait=notice(BACK))
check(len(notices(at, BACK)) == 1, "Enter on the root: the picture recentred at x = 0")
at = key("alt+g", "End", wait=notice(QUINT_PICTURE % "1"))

at = key("ctrl+plus", wait=notice(QUINT_PICTURE % "2"))
check(len(notices(at, QUINT_PICTURE % "2")) == 1, "Ctrl+Plus on the surface: the new picture, once, as a notice")

# At zoom 1024 many samples share a pixel: each move still says something new,
# and the zoom is said as a power of two below 1.
at = key(*["ctrl+plus"] * 9, wait=notice(QUINT_PICTURE % "1024"))
said = []
for _ in range(4):  # from the last sample, where the trace stands
    at = key("Left", settle=0.3, wait=lambda a: focused_since(a, Atspi.Role.LIST_ITEM))
    e = focused_since(at, Atspi.Role.LIST_ITEM)
    said.append(e[3] if e else None)
check(None not in said and all(a != b for a, b in zip(said, said[1:])),
      "Left at zoom 1024: every press heard, none the same as the one before: %s" % (said,))
at = key(*["ctrl+minus"] * 20, wait=notice(QUINT_PICTURE % "2 の -10 乗"))
check(notice(QUINT_PICTURE % "2 の -10 乗")(at) is not None, "zoom 2^-10 is said as a power of two")
at = key("ctrl+0", "ctrl+plus", wait=notice(QUINT_PICTURE % "2"))

# The focus order from the surface: Exit, the zoom bar, centre X and Y, the
# coefficients x^3 .. x^0, the zoom readout, the formulas and Colour Tuner
# between them, x^5, x^4, then Go and the surface again.
controls = walk_focus(16)
names = [c[0] for c in controls if c]
check(len(controls) == 16 and None not in controls, "Tab reaches 16 controls in turn")
check(len(set(names)) == len(names), "no two controls sound alike: %s" % (names,))
check(all(not c[2] for c in controls if c), "no control is named by a caption")
for name in ("中心X", "中心Y", "拡大率の表示", "係数 x^5", "係数 x^1", "係数 定数項"):
    check(any(c and c[0] == name and c[1] == Atspi.Role.TEXT for c in controls), "a box named %s" % name)
bar = next((e for e in events if e[0] == "object:state-changed:focused" and e[3] == "拡大率"), None)
check(bar is not None and bar[4] == Atspi.Role.SCROLL_BAR and bar[2].get_current_value() == 2,
      "the zoom bar's value is the zoom factor, 2")

# Go from a coefficient box (x^3 is the fifth stop after the surface).
walk_focus(5)
box = focused_since(0)
check(box is not None and box[3] == "係数 x^3", "back on the x^3 box: %s" % (box[3] if box else None))
at = key("alt+q", "alt+g", wait=notice(QUINT_PICTURE % "2"))
check(box is not None and Atspi.Text.get_text(box[2], 0, -1) == "1", "Alt+Q types nothing into the box")
check(len(notices(at, QUINT_PICTURE % "2")) == 1, "Go from a box: the new picture, once, as a notice")

# The 増減表 of y = x^3 at zoom 2, read cell by cell: the arrow by its meaning,
# under its column's and row's headers.
at = key("ctrl+t", wait=focus_named(None, "-0.5", Atspi.Role.TABLE_CELL))
check(focus_named(at, "-0.5", Atspi.Role.TABLE_CELL)(at) is not None,
      "Ctrl+T: the 増減表 with its first cell focused, x at the left edge, -0.5")
at = key("Down", "Down", "Right", wait=focus_named(None, "増加", Atspi.Role.TABLE_CELL))
arrow = focus_named(at, "増加", Atspi.Role.TABLE_CELL)(at)
heads = None
if arrow:
    try:
        table = arrow[2].get_parent()
        heads = (Atspi.Table.get_column_header(table, 1).get_name(), Atspi.Table.get_row_header(table, 2).get_name())
    except (GLib.Error, AttributeError):
        heads = None
check(arrow is not None, "the y row's arrow is read as 増加, not as its glyph")
check(heads == ("区間", "y"), "the arrow's cell under the headers 区間 and y: %s" % (heads,))
key("Escape")

# The colour tuner says what each apply did, through its own notice.
TUNER = "quintplot 色調整"
at = key("alt+c", wait=activated(TUNER))
check(activated(TUNER)(at) is not None, "Alt+C: the tuner")
at = key("alt+f", wait=notice("適用先を選んでください"))
check(notice("適用先を選んでください")(at) is not None, "Alt+F with no target: asks for one")
at = key("shift+Tab", "shift+Tab", "shift+Tab", wait=lambda a: focused_since(a, Atspi.Role.LIST))
at = key("Return", settle=1.0)
check(not [e for e in events[at:] if e[4] == Atspi.Role.NOTIFICATION], "Enter on the target list applies nothing")
at = key("Down", wait=focus_named(None, "主関数グラフ色", Atspi.Role.LIST_ITEM))
row = focus_named(at, "主関数グラフ色", Atspi.Role.LIST_ITEM)(at)
check(row is not None and row[2].get_state_set().contains(Atspi.StateType.SELECTED),
      "the first Down in the list selects the first target")
key("Tab", wait=focus_named(None, "１６進色彩値", Atspi.Role.TEXT))
subprocess.run(["xdotool", "key", "ctrl+a"], timeout=20)
subprocess.run(["xdotool", "type", "--delay", "80", "010101"], timeout=20)
at = key("Tab", wait=notice("見本の色を 010101 にしました"))
check(notice("見本の色を 010101 にしました")(at) is not None, "a typed colour is confirmed")
at = key("Tab", wait=focus_named(None, "確定", Atspi.Role.PUSH_BUTTON))
at = key("KP_Enter", wait=notice("主関数グラフ色を 010101 にしました"))
check(notice("主関数グラフ色を 010101 にしました")(at) is not None, "keypad Enter on 確定: the apply is said")
stop(p)

# --- nestplot ------------------------------------------------------------------------------------
events.clear()
p = run(NESTPLOT)
if not wait_for(30, lambda: focus_named(0, "実行", Atspi.Role.PUSH_BUTTON)(0)):
    stop(p)
    unavailable("nestplot's window was never focused on the bus")
at = key("alt+q", wait=activated("nestplot 数式操作盤"))
panel = activated("nestplot 数式操作盤")(at)
check(panel is not None and panel[4] == Atspi.Role.FRAME and panel[3] == "nestplot 数式操作盤",
      "Alt+Q: the panel, a frame named for it: %s" % ((panel[3:] if panel else None),))
at = key("Tab", wait=focus_named(None, "=x", Atspi.Role.LIST_ITEM))
row = focus_named(at, "=x", Atspi.Role.LIST_ITEM)(at)
check(row is not None and row[2].get_state_set().contains(Atspi.StateType.SELECTED) and
      row[2].get_parent().get_name() == "関数 2", "Tab to slot 2: its selected kind takes the focus")
at = key("Down", wait=focus_named(None, "x+n", Atspi.Role.LIST_ITEM))
check(focus_named(at, "x+n", Atspi.Role.LIST_ITEM)(at) is not None, "Down in the list: the next kind")
# n*x with n = 1e305: a value beyond 1.8e304 is heard as the number it is.
at = key("Down", "Down", wait=focus_named(None, "n*x", Atspi.Role.LIST_ITEM))
at = key("Tab", wait=focus_named(None, "定数 2", Atspi.Role.TEXT))
subprocess.run(["xdotool", "key", "ctrl+a"], timeout=20)
subprocess.run(["xdotool", "type", "--delay", "80", "1e305"], timeout=20)
at = key("alt+g", settle=2.5, wait=activated("nestplot 合成関数のグラフ"))
check(activated("nestplot 合成関数のグラフ")(at) is not None, "the panel's Go gives the keys to the main window")
said = [e for e in events[at:] if e[0] == "object:state-changed:showing" and e[1] == 1 and
        e[4] == Atspi.Role.NOTIFICATION and e[3].endswith("のグラフ、中心 (0, 0)、拡大率 1")]
focus = focused_since(at)
in_focus = focus is not None and focus[2].get_description().endswith("のグラフ、中心 (0, 0)、拡大率 1")
check(len(said) + in_focus == 1, "the panel's Go: the new picture, once: %s" % ([e[3] for e in said],))
at = key("Tab", wait=focus_named(None, "描画面", Atspi.Role.CHART))
HUGE = "x = 1、画面より右, y = 1E+305、画面より上, 傾き 0, 右端"
at = key("End", wait=focus_named(None, HUGE, Atspi.Role.LIST_ITEM))
check(focus_named(at, HUGE, Atspi.Role.LIST_ITEM)(at) is not None,
      "End on 1e305: the finite value, not Infinity: %s" % ((focused_since(at) or [None] * 4)[3],))
stop(p)

cleanup()
if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
