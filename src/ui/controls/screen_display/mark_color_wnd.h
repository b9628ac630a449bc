#pragma once
// The mark colour window of the screen display's special layout ("MarkColorWnd"): a single
// colour field (115) and an opacity slider (122), both made by class id. The slider sets the
// field's opacity and tells the display; a colour taken by the field is told too.
#include <QWidget>

#include "platform/sys_colors.h"

struct ISingleColor;
struct IGlideryCtrl;

namespace veyra::controls::tintwell {

class CTintwellCtl;

class CMarkColorWnd : public QWidget {
 public:
  CMarkColorWnd(CTintwellCtl* display, COLORREF colour, unsigned short opacity);
  void setColour(COLORREF colour);
  void setOpacity(unsigned short opacity);
  unsigned short opacity() const;
  // Lets the field go (its picker, design and drop registration).
  void detach();
  QWidget* field() const;
  QWidget* slider() const;

 private:
  ISingleColor* field_ = nullptr;
  IGlideryCtrl* slider_ = nullptr;
};

}  // namespace veyra::controls::tintwell
