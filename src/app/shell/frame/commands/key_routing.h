#pragma once
// Keys before the frame's accelerators: F2 gives the keyboard to the active view and F8 is a
// hot-key event of its design; every other key pressed anywhere in the program goes first
// to the running plug-ins' dialogs (the command manager), then to the flexo calibration
// window, then, as the arrows of the cursor list, to the cursor-selection dialog; a key one of
// them takes triggers no shortcut and reaches no widget. Keys are offered when Qt asks whether
// a shortcut may take them, and, for a key no shortcut could take, when it is pressed.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace veyra::shell {

class CMainFrame;

class KeyPreTranslation : public QObject {
 public:
  explicit KeyPreTranslation(CMainFrame* frame);
  ~KeyPreTranslation() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CMainFrame* frame_;
  // The event last offered and where: the same event at a parent is Qt handing it up.
  const QEvent* lastEvent_ = nullptr;
  int lastType_ = 0;
  QPointer<QWidget> lastWidget_;
  bool lastTaken_ = false;
  int overriddenKey_ = 0;  // offered at its override: its press is not offered again
};

}  // namespace veyra::shell
