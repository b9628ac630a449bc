// The package page's side of the mark colour panel: showing it for the current screen where
// it was last, and writing what it reports into the design's mark colour.
#include <utility>

#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/tool_mark_panel.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"

namespace veyra::colorinfo {

void CPackageDialog::OpenMarkPanel() {
  if (currentScreen_ < 0 || !design_) return;
  if (!mDialog_) mDialog_ = CreateMarkPanel(*this);
  SetMarkPanelScreen(*mDialog_, static_cast<unsigned short>(currentScreen_));
  unsigned int mark = 0;
  VEYRA_CHECK(design_->GetMarkColor(&mark), design_.Get());
  SetMarkPanelOpacity(*mDialog_, static_cast<unsigned char>(mark >> 24));
  mDialog_->Show(false);
  if (mDialogPos_) mDialog_->move(*mDialogPos_);
  mDialog_->raise();
}

void CPackageDialog::CloseMarkPanel() { delete std::exchange(mDialog_, nullptr); }

void CPackageDialog::OnMarkWindowOpacity(unsigned int opacity) { SetMarkOpacityPart(design_.Get(), opacity); }

void CPackageDialog::OnMarkWindowColour(unsigned int colourReference) {
  SetMarkColourPart(design_.Get(), colourReference);
}

}  // namespace veyra::colorinfo
