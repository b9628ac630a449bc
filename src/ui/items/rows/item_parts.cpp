/*
 * Makes the small parts the hosting rows have in common: numbered pictures from the resources,
 * toggles with a picture per state, readers that give 0 for a missing toggle, and the conversion
 * of a widget's rectangle to global coordinates.
 */
#include "item_parts.h"

#include <QWidget>

#include "error_numbers.h"
#include "framework/interfaces/flipmore_ctrl.h"
#include "framework/veyra_exception.h"
#include "platform/sys_colors.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

QPixmap rowPicture(int number) { return QPixmap(QStringLiteral(":/rollshelf/%1.xpm").arg(number)); }

controls::flipmore::CFlipmoreCtrl* makeToggle(QWidget* parent, int id, const QString& name, int onPicture,
                                              int offPicture) {
  ICustomFlipmoreCtrl* custom = nullptr;
  // A success code with a null pointer counts as a failure too, since custom is used straight away
  // below.
  if (FAILED(controls::createControl(CLSID_FlipmoreCtrl, parent, iid_of<ICustomFlipmoreCtrl>(),
                                     reinterpret_cast<void**>(&custom))) ||
      !custom)
    VEYRA_THROW(err::CheckControlFailed);
  custom->SetStateBitmaps(rowPicture(onPicture), rowPicture(offPicture));
  custom->SetFaceColor(GetSysColor(COLOR_BTNFACE));
  auto* toggle = static_cast<controls::flipmore::CFlipmoreCtrl*>(custom);
  toggle->setObjectName(QString::number(id));
  toggle->setAccessibleName(name);
  // Qt keeps a child hidden when it is added to a parent that is already visible, so it is shown
  // explicitly.
  toggle->show();
  return toggle;
}

long toggleState(controls::flipmore::CFlipmoreCtrl* toggle) {
  long s = 0;
  if (toggle) toggle->get_State(&s);
  return s;
}

long toggleEnabled(controls::flipmore::CFlipmoreCtrl* toggle) {
  long e = 0;
  if (toggle) toggle->get_Enable(&e);
  return e;
}

void setTogglePictures(controls::flipmore::CFlipmoreCtrl* toggle, int onPicture, int offPicture) {
  static_cast<ICustomFlipmoreCtrl*>(toggle)->SetStateBitmaps(rowPicture(onPicture), rowPicture(offPicture));
}

QRect globalRect(const QWidget* w, const QRect& r) {
  if (!w || r.isEmpty()) return {};
  // Only the corner is mapped and the size is kept: (2,8) 20×20 in a widget at (100,50) gives
  // (102,58) 20×20.
  return QRect(w->mapToGlobal(r.topLeft()), r.size());
}

}  // namespace veyra::items
