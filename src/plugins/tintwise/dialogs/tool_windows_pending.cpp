// The tool windows still to come: making one is error 19, as for a window that cannot be made.
#include "framework/veyra_exception.h"
#include "plugins/tintwise/dialogs/tool_windows.h"

namespace veyra::tintwise {

namespace {
constexpr int kWindowNotMade = 19;
}

CMDialog* CreateMarkPanel(CPackageDialog&) { VEYRA_THROW(kWindowNotMade); }
QWidget* MarkPanelWindow(CMDialog&) { return nullptr; }
void SetMarkPanelScreen(CMDialog&, unsigned short) {}
void SetMarkPanelOpacity(CMDialog&, unsigned char) {}

}  // namespace veyra::tintwise
