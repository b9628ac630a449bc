#pragma once
// A small animation in a status pane (the task animations 197 and 217, the busy animation
// 219): a ring of dots turning once a second, drawn, in the colour of its kind. It takes its
// pane less a pixel at each edge and follows the pane when the bar lays it out again. A task
// mark, which a click opens the task list from, stands still and grey while a modal window
// blocks its window: no click reaches it then.
#include <QTimer>
#include <QWidget>

namespace veyra::shell {

inline constexpr int kTaskRunningAnimation = 197;
inline constexpr int kTaskFailedAnimation = 217;
inline constexpr int kBusyAnimation = 219;

class PaneAnimation : public QWidget {
 public:
  PaneAnimation(int animation, QWidget* pane);
  int animation() const { return animation_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void followBlocking(bool blocked);

  int animation_;
  int frame_ = 0;
  bool blocked_ = false;
  QTimer timer_;
};

}  // namespace veyra::shell
