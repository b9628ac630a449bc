#pragma once
// A label whose text colour the dialog sets (0x00BBGGRR, red in the low byte).
#include <QLabel>

#include "platform/sys_colors.h"

namespace veyra::widgets {

class CColorStaticST : public QLabel {
 public:
  explicit CColorStaticST(QWidget* parent = nullptr) : QLabel(parent) {}

  void SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return colour_; }

 private:
  COLORREF colour_ = 0;
};

}  // namespace veyra::widgets
