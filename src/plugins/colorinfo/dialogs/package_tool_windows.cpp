// The openers of the package page's tone-curve, enlarged screen and protect-and-mark windows,
// and the page's side of them: they follow its current item and its changes to every screen.
#include "plugins/colorinfo/dialogs/package_tool_windows.h"

#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "plugins/colorinfo/dialogs/enlarged_screen_window.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/protect_mark_window.h"
#include "plugins/colorinfo/dialogs/tone_curve_window.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"

namespace veyra::colorinfo {

namespace tool_windows {

// A tool window that cannot be made.
constexpr int kWindowNotMade = 19;

// The windows declare no meta-object of their own: found by their C++ type.
template <class Window>
Window* find(const CPackageDialog& page) {
  for (QObject* child : page.children())
    if (auto* w = dynamic_cast<Window*>(child)) return w;
  return nullptr;
}

template <class Window, class... Args>
Window* made(CPackageDialog& page, Args&... args) {
  if (Window* w = find<Window>(page)) return w;
  try {
    return new Window(args..., page);
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, kWindowNotMade);
  }
}

unsigned char markOpacity(IPattern* design) {
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  return static_cast<unsigned char>(mark >> 24);
}

bool visible(const QWidget* w) { return w && w->isVisible(); }

// A hover window's first place: left of the page, its top at the page's, on the page's screen;
// never under the pointer that opened it from the page.
void placeBesidePage(QWidget& window, const CPackageDialog& page) {
  if (window.property("placed").toBool()) return;
  window.setProperty("placed", true);
  window.adjustSize();
  QPoint at = page.mapToGlobal(QPoint(0, 0)) - QPoint(window.frameGeometry().width() + 4, 0);
  if (const QScreen* screen = page.screen()) {
    const QRect free = screen->availableGeometry();
    at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - window.width())));
    at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - window.height())));
  }
  window.move(at);
}

// The background screen (screen 0 when the design says so) has no enlarged window.
bool isBackground(IPattern* design, short screen) {
  if (screen != 0) return false;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  char background = 0;
  VEYRA_CHECK(screens->IsBackground(0, &background), screens.Get());
  return background != 0;
}

// The protect-and-mark window for the current screen, at its own place or at the one given.
// The window keeps its place while the page lives: it is hidden, never destroyed.
CPMDialog* openProtectAndMark(CPackageDialog& page, const std::optional<QPoint>& at) {
  if (!page.design() || page.GetCurrentScreen() < 0) return nullptr;
  CPMDialog* w = made<CPMDialog>(page);
  w->SetScreen(page.GetCurrentScreen());
  w->SetMarkOpacity(markOpacity(page.design()));
  w->EnableButtons(true);
  placeBesidePage(*w, page);
  if (at) w->move(*at);
  w->Show(false);
  w->raise();
  return w;
}

}  // namespace tool_windows

HRESULT ShowToneCurveWindow(CPackageDialog& page, short screen) {
  if (!page.design()) return S_FALSE;
  if (screen == -1) screen = page.GetCurrentScreen();
  CModifyDlg* w = tool_windows::made<CModifyDlg>(page, page.command());
  w->show();
  w->raise();
  // The screen becomes the page's only selection; the window follows it.
  page.DeselectPicture();
  page.ClearScreenSelection();
  if (screen >= 0) page.SelectScreen(screen);
  if (w->screen() != page.GetCurrentScreen() || w->kind() != page.GetCurrentKind())
    w->SetScreen(page.GetCurrentScreen());
  w->RecordTable(true);
  return S_OK;
}

CModifyDlg* ToneCurveWindow(const CPackageDialog& page) { return tool_windows::find<CModifyDlg>(page); }

HRESULT ShowEnlargedScreenWindow(CPackageDialog& page) {
  // As a mouse handler does: a failure is logged, never shown.
  try {
    IPattern* design = page.design();
    if (!design || page.GetCurrentKind() != 0 || page.GetCurrentScreen() < 0) return S_FALSE;
    if (tool_windows::isBackground(design, page.GetCurrentScreen())) return S_FALSE;
    CSpecialDialog* w = tool_windows::made<CSpecialDialog>(page);
    w->AttachDesign(design);
    w->SetScreen(page.GetCurrentScreen());
    w->SetMarkColorOpacity(tool_windows::markOpacity(design));
    tool_windows::placeBesidePage(*w, page);
    w->Show(false);
    w->raise();
    return S_OK;
  } catch (const CVeyraException&) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__,
                       QStringLiteral("Error: Veyra-Exception during CPackageDialog::OnButtonSpecial"));
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__,
                       QStringLiteral("Error: Exception during CPackageDialog::OnButtonSpecial"));
  }
  return E_FAIL;
}

CSpecialDialog* EnlargedScreenWindow(const CPackageDialog& page) { return tool_windows::find<CSpecialDialog>(page); }

HRESULT ShowProtectAndMarkWindow(CPackageDialog& page, bool) {
  return tool_windows::openProtectAndMark(page, std::nullopt) ? S_OK : S_FALSE;
}

CPMDialog* ProtectAndMarkWindow(const CPackageDialog& page) { return tool_windows::find<CPMDialog>(page); }

void SyncPackageToolWindows(CPackageDialog& page) {
  const short screen = page.GetCurrentScreen();
  if (CModifyDlg* w = ToneCurveWindow(page);
      tool_windows::visible(w) && (w->screen() != screen || w->kind() != page.GetCurrentKind()))
    w->SetScreen(screen);
  if (CPMDialog* w = ProtectAndMarkWindow(page); tool_windows::visible(w) && w->screen() != screen && screen >= 0) {
    w->SetScreen(screen);
    w->EnableButtons(true);
  }
  if (CSpecialDialog* w = EnlargedScreenWindow(page); tool_windows::visible(w) && w->GetScreen() != screen) {
    if (page.GetCurrentKind() != 0 || screen < 0 || tool_windows::isBackground(page.design(), screen))
      w->hide();
    else
      w->SetScreen(screen);
  }
}

void RefreshPackageToolWindows(CPackageDialog& page, unsigned short screen) {
  if (CSpecialDialog* w = EnlargedScreenWindow(page); tool_windows::visible(w) && w->GetScreen() == short(screen))
    w->SetScreen(short(screen));
}

void HidePackageToolWindows(CPackageDialog& page) {
  for (QWidget* w : {static_cast<QWidget*>(ToneCurveWindow(page)), static_cast<QWidget*>(ProtectAndMarkWindow(page)),
                     static_cast<QWidget*>(EnlargedScreenWindow(page))})
    if (tool_windows::visible(w)) w->hide();
}

// ---- the page's side

// Failures reach the window's button handler.
void CPackageDialog::OpenPMDialog() { ShowProtectAndMarkWindow(*this, true); }
void CPackageDialog::OpenSpecialDialog() { ShowEnlargedScreenWindow(*this); }

void CPackageDialog::SwapMarkWindows() {
  if (screenDisplayMode_) {
    QWidget* mark = mDialog_ ? MarkPanelWindow(*mDialog_) : nullptr;
    if (tool_windows::visible(mark)) {
      mDialogPos_ = pmDialogPos_ = mark->frameGeometry().topLeft();
      mark->hide();
      tool_windows::openProtectAndMark(*this, pmDialogPos_);
    }
  } else if (CPMDialog* pm = ProtectAndMarkWindow(*this); tool_windows::visible(pm)) {
    mDialogPos_ = pmDialogPos_ = pm->frameGeometry().topLeft();
    pm->hide();
    OpenMarkPanel();
  }
  for (QWidget* w : {static_cast<QWidget*>(EnlargedScreenWindow(*this)), static_cast<QWidget*>(ToneCurveWindow(*this))})
    if (tool_windows::visible(w)) w->hide();
  if (!screenDisplayMode_) CloseInvertDialog();
}

// A change to every screen reaches the enlarged window when it shows the current screen.
void CPackageDialog::refreshAfterAllScreens(bool protect, bool state) {
  CSpecialDialog* w = EnlargedScreenWindow(*this);
  if (!tool_windows::visible(w) || w->GetScreen() != currentScreen_) return;
  protect ? w->SetProtect(state, true) : w->SetMark(state, true);
}

}  // namespace veyra::colorinfo
