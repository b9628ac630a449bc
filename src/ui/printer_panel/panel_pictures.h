#pragma once
// The panel's pictures: a portrait and a landscape page, and the icons of the system's own
// printer profiles and of any other profile.
#include <QPixmap>

namespace veyra::print {

QPixmap pagePicture(bool landscape);
QPixmap profileIcon(bool own);

}  // namespace veyra::print
