#pragma once
// A dialog's help topic: the page "help/<context>.html" of the program's data folders opens in
// the desktop's browser; without one the wish is logged and nothing opens.
class QEvent;

namespace veyra::dialogs {

// Whether a page was found and handed to the desktop.
bool openHelpContext(int context);
// F1: opens the context's help and answers true; any other event false.
bool handleHelpKey(QEvent* e, int context);

}  // namespace veyra::dialogs
