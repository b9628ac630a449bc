/*
 * Wraps the colour-information dialog behind the ColorInfoWindow interface, so the command can
 * show, refresh and close it without knowing the dialog class. InstallColorInfoWindows hands over
 * the address of makeWindow, which builds the dialog together with its wrapper. Dialog mode 0
 * means docked: showing and closing then also switch the docking bar of the command's host view.
 * After Close the wrapper lives on without a dialog.
 */
#include "color_info_window_impl.h"

#include <QPointer>
#include <QVBoxLayout>

#include "color_info_dialog.h"
#include "framework/interfaces/veyra_view.h"
#include "plugins/colorinfo/color_info_modifier.h"

namespace veyra::colorinfo {

namespace {

class ColorInfoWindowImpl final : public ColorInfoWindow {
 public:
  ColorInfoWindowImpl(CColorInfoModifier& command, int mode, QWidget* parent)
      : command_(command), dialog_(new CColorInfoDialog(command, parent, mode)) {
    dialog_->setCloseFirst(command.closeFirst());
    dialog_->OnInitDialog();
  }
  ~ColorInfoWindowImpl() override { delete dialog_.data(); }

  void Attach(IPattern* design, bool engraving) override { dialog_->SetPattern(design, 1, engraving); }

  void Show() override {
    if (!dialog_) return;
    // Docked, the window fills its host, which takes the window's minimum size.
    if (QWidget* host = dialog_->parentWidget(); host && dialog_->dialogMode() == 0) {
      QLayout* fill = host->layout();
      if (!fill) {
        fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
      }
      // indexOf gives -1 for a widget the layout does not hold, so repeated calls add the dialog
      // once.
      if (fill->indexOf(dialog_) < 0) fill->addWidget(dialog_);
    }
    dialog_->show();
    if (dialog_->dialogMode() != 0) {
      dialog_->raise();
      return;
    }
    // The bar the window is docked in is shown with it, and the view keeps the focus.
    if (const ComPtr<IVeyraView> view = hostView()) {
      view->DisplayCIDockingWindow(1);
      QWidget* viewWindow = nullptr;
      if (SUCCEEDED(view->GetHwnd(&viewWindow)) && viewWindow) viewWindow->setFocus();
    }
  }

  bool IsShown() const override { return dialog_ && dialog_->isVisible(); }

  void Close(bool removeCommandObserver) override {
    if (!dialog_) return;
    dialog_->CollectPackageEntries();
    dialog_->ReleaseControls();
    dialog_->ReleasePattern();
    if (removeCommandObserver) dialog_->RemoveModifierObserver();
    // Read before the delete, because dialog_ is null afterwards and the mode could no longer be
    // asked.
    const bool docked = dialog_->dialogMode() == 0;
    dialog_->hide();
    delete dialog_.data();
    // The view comes from the command, not the dialog, so it can still be reached here.
    if (const ComPtr<IVeyraView> view = docked ? hostView() : nullptr) view->DisplayCIDockingWindow(0);
  }

  void RefreshCurrentPackage() override {
    if (dialog_) dialog_->RefreshCurrentPackage();
  }
  void UpdatePackageSelection() override {
    if (dialog_) dialog_->UpdatePackageSelection();
  }
  bool PickTarget(unsigned short* package, short* screen) const override {
    return dialog_ && dialog_->PickTarget(package, screen);
  }
  void SetControlColor(const unsigned short* values, int count) override {
    if (dialog_) dialog_->SetControlColor(values, count);
  }
  QWidget* widget() override { return dialog_.data(); }

 private:
  // A command without a host has no view.
  ComPtr<IVeyraView> hostView() {
    // The exception becomes a null view, so Show and Close skip the docking bar and carry on.
    try {
      return command_.HostView();
    } catch (const CVeyraException&) {
      return nullptr;
    }
  }

  CColorInfoModifier& command_;
  // Turns null when the dialog is destroyed, whether by Close or by its Qt parent, so the
  // destructor cannot delete it twice and a second Close returns at once.
  QPointer<CColorInfoDialog> dialog_;
};

std::unique_ptr<ColorInfoWindow> makeWindow(CColorInfoModifier& command, int mode, QWidget* parent) {
  return std::make_unique<ColorInfoWindowImpl>(command, mode, parent);
}

}  // namespace

void InstallColorInfoWindows() { SetColorInfoWindowMaker(&makeWindow); }

}  // namespace veyra::colorinfo
