/*
 * Loads numbered pictures from the program's Qt resources and supplies the translatable legal
 * notice.
 */
#include "program_pictures.h"

#include <QCoreApplication>

namespace veyra::shell {

QImage loadProgramPicture(int number) {
  QImage picture(QStringLiteral(":/veyra/pictures/%1.png").arg(number));
  // RGB32 has no alpha channel, so transparency is lost here.
  return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

QString legalNotice() { return QCoreApplication::translate("veyra::shell", "\u00a9 2026 The Veyra developers"); }

}  // namespace veyra::shell
