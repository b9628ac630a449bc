#pragma once
// What the rows that host controls share: the rows' pictures, toggles made through the
// controls frame with their two pictures on the button face, and rectangles in global
// coordinates (the hosts' toggle drags compare them with the pointer).
#include <QPixmap>
#include <QRect>
#include <QString>

class QWidget;

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}

namespace veyra::items {

// Picture `number` of the rows (17010 … 17021, 10047 … 10049).
QPixmap rowPicture(int number);

// A toggle under parent named `name` with object name `id`; error 5100 when it cannot be
// made.
controls::flipmore::CFlipmoreCtrl* makeToggle(QWidget* parent, int id, const QString& name, int onPicture,
                                              int offPicture);

// A toggle's state and enabled flag, 0 without a toggle.
long toggleState(controls::flipmore::CFlipmoreCtrl* toggle);
long toggleEnabled(controls::flipmore::CFlipmoreCtrl* toggle);

// The toggle's on and off pictures.
void setTogglePictures(controls::flipmore::CFlipmoreCtrl* toggle, int onPicture, int offPicture);

// r of w in global coordinates; empty for an empty r or no widget.
QRect globalRect(const QWidget* w, const QRect& r);

}  // namespace veyra::items
