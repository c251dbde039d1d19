#pragma once

namespace tavolan {

// Loads Qt's own Japanese texts (dialog buttons and labels, the context menu
// of a text box) into the running application, whatever the user's locale:
// every text the programs show is Japanese. Call once, before the first
// window. Returns false when the translation is not installed; the toolkit's
// texts then stay English and nothing else changes.
bool install_translations();

}  // namespace tavolan
