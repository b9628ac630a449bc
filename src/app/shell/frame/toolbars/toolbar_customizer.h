#pragma once
// The bars while the customisation is open: presses on their buttons no longer run commands
// but drag the buttons (off every bar: removed; onto a bar: moved there), commands dragged
// from the customisation's list are dropped onto any bar, and a button's context menu edits
// its image or deletes it. Drags are accepted only from this process.
// Outside the customisation (the alternative customisation) the frame keeps one that moves and
// removes buttons the same way, but only for a left press with Alt held, and stores the bars
// when the drag has ended; everything else reaches the bars as usual.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAction;
class QMimeData;
class QToolBar;
class QWidget;

namespace veyra::shell {

class CMainFrame;

// The drag payload of a button: its command id (32 bits).
inline constexpr const char* kButtonMimeType = "application/x-veyra-button";
QMimeData* buttonMimeData(int command);
// The command of a payload, or 0.
int buttonCommandOf(const QMimeData* data);

class ToolbarCustomizer : public QObject {
 public:
  enum class Mode { Customising, AltDrag };
  explicit ToolbarCustomizer(CMainFrame* frame, Mode mode = Mode::Customising);
  ~ToolbarCustomizer() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool altEvent(QObject* watched, QEvent* event);
  bool customisingEvent(QToolBar* bar, QWidget* w, QEvent* event);
  QToolBar* barOf(QWidget* w) const;
  QAction* actionOf(QToolBar* bar, QWidget* w, QPoint barPos) const;
  void startDrag(QToolBar* bar, QAction* action);
  void drop(QToolBar* bar, QWidget* target, QPoint barPos, int command, QObject* source);
  void removeButton(QToolBar* bar, QAction* action);
  void buttonMenu(QToolBar* bar, QAction* action, QPoint globalPos);
  void setDropsAccepted(bool on);

  CMainFrame* frame_;
  Mode mode_;
  QPointer<QToolBar> pressedBar_;
  QPointer<QAction> pressed_;
  QPoint pressAt_;
  QPointer<QToolBar> dragBar_;
  QPointer<QAction> dragged_;
  bool dropped_ = false;
};

}  // namespace veyra::shell
