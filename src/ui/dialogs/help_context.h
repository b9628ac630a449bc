#pragma once
// A dialog's help topic: the page "help/<context>.html" of the program's data folders opens in
// the desktop's browser; without one the wish is logged and nothing opens.
namespace veyra::dialogs {

// Whether a page was found and handed to the desktop.
bool openHelpContext(int context);

}  // namespace veyra::dialogs
