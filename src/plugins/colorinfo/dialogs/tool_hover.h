#pragma once
// The leaving of the package page's hover windows: once the pointer has moved over the window
// (or left it towards its caption), a check every 100 ms looks whether it is still inside the
// window's area widened by the margins (the caption lies above, where a window manager puts
// it); once it is not, the window ends as its OK does, which an unpinned window closes.
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <memory>

namespace veyra::widgets {
class CPinnableDialog;
}

namespace veyra::colorinfo {

class HoverClose {
 public:
  struct Margins {
    int sides = 2, top = 25, bottom = 2;
  };
  HoverClose(widgets::CPinnableDialog& window, Margins margins);
  ~HoverClose();

  // Follows the pointer over the window and the controls it holds now: a move over any of them
  // is a pointerAt, the pointer leaving the window's client area a start.
  void followPointer();

  // A pointer move: the checks start unless they run, and nothing happens at the last place.
  void pointerAt(const QPoint& global);
  // The pointer left the window's client area: the checks decide once it is out.
  void start();
  // The pointer left the window for good (a control's own leave report): closes unless the
  // pointer is still inside.
  void left();
  bool keepsOpenAt(const QPoint& global) const;
  int checksStarted() const { return checksStarted_; }

 private:
  void check();

  widgets::CPinnableDialog& window_;
  Margins margins_;
  QTimer timer_;
  bool running_ = false;
  int checksStarted_ = 0;
  QPoint last_{-1, -1};
  std::unique_ptr<QObject> follower_;
};

}  // namespace veyra::colorinfo
