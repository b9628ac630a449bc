// The package page's side of the invert window: making, showing and closing it, and the
// current screen it follows.
#include <QPointer>
#include <utility>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/tool_invert_dlg.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"

namespace veyra::colorinfo {

void CPackageDialog::ShowInvertDialog() {
  if (!invertDialog_) {
    if (contextScreen_ == -1) contextScreen_ = currentScreen_;
    DeselectPicture();
    ClearScreenSelection();
    SelectScreen(contextScreen_);
    invertDialog_ = CreateInvertDialog(command_, *this);
    syncInvertDialog();
  }
  invertDialog_->show();
  invertDialog_->raise();
}

void CPackageDialog::CloseInvertDialog() {
  if (!invertDialog_) return;
  CInvertDlg* dialog = std::exchange(invertDialog_, nullptr);
  dialog->hide();
  // Closing with the design (or the page) the window goes now; otherwise once the event that
  // closes it, perhaps its own Cancel, has been handled.
  if (closingWithDesign_) {
    dialog->MarkClosingWithDesign();
    delete dialog;
  } else {
    dialog->deleteLater();
  }
}

// The screen it works on: the current one, or screen 0 while the blotch, the background or
// the picture is current; Apply only for a screen it can invert.
void CPackageDialog::syncInvertDialog() {
  if (!invertDialog_ || !design_) return;
  const bool screenCurrent = currentKind_ == kCurrentScreen && currentScreen_ > 0 && !IsBlotchCurrent();
  const auto screen = static_cast<unsigned short>(screenCurrent ? currentScreen_ : 0);
  bool enable = screenCurrent;
  if (enable && IsScreenVirtual(design_.Get(), package_, screen)) {
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
    unsigned short shades = 0;
    if (screens) VEYRA_CHECK(screens->GetNrOfShades(screen, &shades), screens.Get());
    enable = shades != 2;
  }
  SetInvertDialogScreen(*invertDialog_, screen);
  EnableInvertDialogApply(*invertDialog_, enable);
}

}  // namespace veyra::colorinfo
