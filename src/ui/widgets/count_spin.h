#pragma once
// A whole-number count (of windows, of rows, of columns): an edit with up and down buttons
// beside it. The buttons tell the count the edit shows and the step (+1 or -1) before
// anything changes; the window decides the new count. The text is read as the window's data
// exchange does: a text that is no whole number leaves the number as it was.
#include <QWidget>
#include <functional>

class QToolButton;

namespace veyra::widgets {

class CVeyraEdit;

class CountSpin : public QWidget {
 public:
  // The edit's range and the buttons' range are both [lower, upper]; arrow keys do not step.
  CountSpin(int lower, int upper, QWidget* parent);

  CVeyraEdit* edit() const { return edit_; }
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  // (position, delta) of a button press.
  void setStepHandler(std::function<void(int, int)> handler) { step_ = std::move(handler); }

  // pos + delta held in the buttons' range.
  int stepped(int pos, int delta) const;
  // The edit's number into *value (unchanged when unreadable), and back.
  void read(int* value) const;
  void write(int value);

 private:
  void press(int delta);

  int lower_, upper_;
  CVeyraEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
  std::function<void(int, int)> step_;
};

}  // namespace veyra::widgets
