#pragma once
// The small tool window that goes away when the user works elsewhere, unless pinned. The pin
// button in its top-right corner (the window icon shows the same state, X11 window managers
// keep clicks on the icon to themselves) toggles the pin. OK and cancel are told to the owner,
// which decides what to do, by a queued call of the notice handler: 1 OK, 2 cancel. Leaving an
// unpinned window tells cancel (or OK after DeactivateAsCancel(false)).
//
//   class CMagnifierDialog : public veyra::widgets::CPinnableDialog { ... };
//   dialog->setParentNotifiedHandler([dialog](int) { dialog->Hide(); });
//   dialog->Show(false);
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <functional>

class QToolButton;

namespace veyra::widgets {

class CPinnableDialog : public QDialog {
 public:
  static constexpr int kNotifyOk = 1;
  static constexpr int kNotifyCancel = 2;

  // The library's pin icons (1072 pinned, 1073 unpinned).
  CPinnableDialog(int templateId, QWidget* parent, bool notify);
  CPinnableDialog(int templateId, const QIcon& pinned, const QIcon& unpinned, QWidget* parent, bool notify);

  // Shows the window when it is hidden; sets the pin state either way.
  bool Show(bool pinned);
  bool Hide();
  bool Visible() const { return isVisible(); }
  void DeactivateAsCancel(bool asCancel) { deactivateAsCancel_ = asCancel; }
  bool pinned() const { return pinned_; }
  int templateId() const { return templateId_; }
  QToolButton* pinButton() const { return pinButton_; }
  // Runs after the event that caused it has been handled, as a posted message would.
  void setParentNotifiedHandler(std::function<void(int code)> h) { onNotified_ = std::move(h); }

  void accept() override;
  void reject() override;

 protected:
  void UpdateIcon();
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void togglePin();
  void post(int code);
  void placePinButton();

  QIcon pinnedIcon_, unpinnedIcon_;
  bool pinned_ = false;
  int templateId_;
  bool deactivateAsCancel_ = true;
  bool notify_;
  QToolButton* pinButton_;
  QElapsedTimer lastToggle_;
  std::function<void(int)> onNotified_;
};

}  // namespace veyra::widgets
