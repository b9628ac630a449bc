/*
 * Wraps a CMarrowinDlg behind the shell's PrintDialog interface and hands it out through a factory
 * function. The setup is kept from construction, but the window exists only once create() has run.
 * Before that, and after the window is gone, the other calls do nothing or answer false.
 */
#include "marrowin_print_dialog.h"

#include <QPointer>

#include "marrowin_dlg.h"

namespace veyra::print {

namespace {

class MarrowinDialog : public shell::PrintDialog {
 public:
  explicit MarrowinDialog(Setup setup) : setup_(std::move(setup)) {}
  ~MarrowinDialog() override { destroyWindow(); }

  void create() override {
    dialog_ = new CMarrowinDlg(setup_.mainWindow, setup_.view, setup_.printers, setup_.pattern);
    // The special preview opens colouring mode; without the colouring control it opens the
    // standard one.
    dialog_->SetHelpMode(setup_.standardMode);
    dialog_->SetColoringMode(setup_.specialPreview);
    dialog_->SetClosed(setup_.closed);
    // Comes last, so that the modes and the closed flag are already set when the window is built.
    dialog_->Create();
  }
  bool hasWindow() const override { return dialog_ != nullptr; }
  void destroyWindow() override { delete dialog_.data(); }
  void setPolygonHandler(IPolygonHandler* handler) override {
    if (dialog_) dialog_->SetPolygonHandler(handler);
  }
  void show(Show how) override {
    if (!dialog_) return;
    switch (how) {
      case Show::Hide: dialog_->ShowAs(0); break;
      case Show::Show: dialog_->ShowAs(1); break;
      case Show::Maximized: dialog_->ShowAs(2); break;
      case Show::Restored: dialog_->ShowAs(3); break;
    }
  }
  bool checkViewForOwn(IVeyraView* view) override { return dialog_ && dialog_->CheckViewForOwn(view); }
  bool start() override { return dialog_ && dialog_->OnStart(); }
  void close() override {
    if (dialog_) dialog_->close();
  }
  void newPatternOpened(IPattern* design) override {
    if (dialog_) dialog_->NewPatternOpened(design);
  }

 private:
  Setup setup_;
  // A QPointer turns null by itself when the dialog is deleted elsewhere. The null tests above
  // rely on this, and destroyWindow() then deletes a null pointer, which does nothing.
  QPointer<CMarrowinDlg> dialog_;
};

}  // namespace

std::unique_ptr<shell::PrintDialog> MakeMarrowinDialog(const shell::PrintDialog::Setup& setup) {
  return std::make_unique<MarrowinDialog>(setup);
}

}  // namespace veyra::print
