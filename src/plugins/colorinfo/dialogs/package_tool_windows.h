#pragma once
// The package page's three windows of a screen: the tone curve of a screen against its
// histogram, the protect-and-mark switches of all the page's screens, and one screen enlarged
// with its protect and mark rows. Each is a child window of the page, made on first use and
// kept while the page lives; the page, its menus and the colour-information window reach
// them through these functions only. A window that cannot be made is CVeyraException 19, and
// other failures reach the caller too (S_FALSE: nothing to open), except the enlarged screen's,
// which are logged (E_FAIL).
#include "platform/hresult.h"

namespace veyra::colorinfo {

class CPackageDialog;
class CModifyDlg;
class CPMDialog;
class CSpecialDialog;

// ---- the tone-curve window (32798) on screen (-1: the current screen). The screen becomes
// the page's current and only selected item; the window starts with the neutral curve.
HRESULT ShowToneCurveWindow(CPackageDialog& page, short screen);
CModifyDlg* ToneCurveWindow(const CPackageDialog& page);

// ---- the enlarged screen (32779, and the colour-information window's button) of the
// current screen; nothing for the picture or the background screen.
HRESULT ShowEnlargedScreenWindow(CPackageDialog& page);
CSpecialDialog* EnlargedScreenWindow(const CPackageDialog& page);

// ---- the protect-and-mark window (the button under the package tabs) for the current
// screen; move: where it was last moved to.
HRESULT ShowProtectAndMarkWindow(CPackageDialog& page, bool move);
CPMDialog* ProtectAndMarkWindow(const CPackageDialog& page);

// The open windows follow the page's current item; hiding leaves them made.
void SyncPackageToolWindows(CPackageDialog& page);
// The screen's row was loaded again from the design: the enlarged screen showing it follows.
void RefreshPackageToolWindows(CPackageDialog& page, unsigned short screen);
void HidePackageToolWindows(CPackageDialog& page);

}  // namespace veyra::colorinfo
