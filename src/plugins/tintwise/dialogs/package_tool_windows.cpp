// The openers of the package page's tone-curve, enlarged screen and protect-and-mark windows.
#include "plugins/tintwise/dialogs/package_tool_windows.h"

#include "plugins/tintwise/dialogs/package_dialog.h"

namespace veyra::tintwise {

// Answers for the package page's tool windows without making one: the Show functions return
// E_NOTIMPL, the window getters return null, and the sync and hide calls do nothing, so callers
// have to cope with both the failure code and the null.
HRESULT ShowToneCurveWindow(CPackageDialog&, short) { return E_NOTIMPL; }
CModifyDlg* ToneCurveWindow(const CPackageDialog&) { return nullptr; }
HRESULT ShowEnlargedScreenWindow(CPackageDialog&) { return E_NOTIMPL; }
CSpecialDialog* EnlargedScreenWindow(const CPackageDialog&) { return nullptr; }
HRESULT ShowProtectAndMarkWindow(CPackageDialog&, bool) { return E_NOTIMPL; }
CPMDialog* ProtectAndMarkWindow(const CPackageDialog&) { return nullptr; }
void SyncPackageToolWindows(CPackageDialog&) {}
void HidePackageToolWindows(CPackageDialog&) {}

}  // namespace veyra::tintwise
