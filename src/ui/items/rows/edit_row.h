#pragma once
// What the rows that take typed values share: numeric edits ("100", "101") whose Enter and
// leaving confirm the value, the keyboard focus chained through the edits and on to the
// neighbour rows' windows (Tab, Shift+Tab, through the key offer), the item-activation
// message when an edit takes the focus, and the raised background with its texts.
#include <QPointer>
#include <vector>

#include "framework/out_param.h"
#include "item.h"

namespace veyra::widgets {
class CVeyraEdit;
}

namespace veyra::items {

// A getter of the rows: the value through the out-parameter, error 7 recorded for none.
template <class T>
HRESULT hand(CQVErrorImpl& errors, T* out, const T& value) {
  return comGuard(errors, VEYRA_SOURCE_FILE, __LINE__, [&] { put(out, value); });
}

class CEditRow : public CItem {
 public:
  // Tab goes on, Shift+Tab (Backtab) back, when the key's target is one of the row's edits.
  HRESULT PreTranslateMessageItem(QEvent* e, long* handled) override;
  // The row's own flag (the sample row also repaints).
  HRESULT GetEnableItem(long* out) override;
  HRESULT SetEnableItem(long enable) override;

  widgets::CVeyraEdit* edit(int i) const { return i >= 0 && i < int(edits_.size()) ? edits_[size_t(i)] : nullptr; }

 protected:
  CEditRow(int height, QWidget* owner);

  // A numeric edit at rect with the owner's font; confirmed(i) runs on its Enter and when it
  // loses the focus.
  widgets::CVeyraEdit* addEdit(int id, const QRect& rect);
  virtual void confirmed(int index) = 0;

  // Edit k → edit k + 1 → the next window; back: the first edit → the previous window, another
  // edit → the first (a row of one edit goes to the previous window).
  void focusNext();
  void focusPrev();
  void setPrev(QWidget* w) { prev_ = w; }
  void setNext(QWidget* w) { next_ = w; }
  // The window takes the focus with its whole text selected.
  static void focusWithText(QWidget* w);
  int focusedEdit() const;

  // Button face, the raised frame in white and grey, and texts at their x in the owner's font,
  // black, at y = height / 2 - ("DUMMY"'s height) / 2.
  void paintRowBackground(QPainter& p, const std::vector<std::pair<int, QString>>& texts) const;
  // The base's press, then the first edit takes the focus.
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  QWidget* owner() const { return notifyWindow(); }
  void postOwner(int number, int value);
  bool rowEnabled() const { return rowEnabled_; }

 private:
  std::vector<widgets::CVeyraEdit*> edits_;
  QPointer<QWidget> prev_, next_;
  bool rowEnabled_ = true;
};

}  // namespace veyra::items
