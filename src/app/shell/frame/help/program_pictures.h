#pragma once
// The program's own pictures (About 10038, splash 10039) by resource number, and the legal
// notice that the About window and the splash draw over them.
#include <QImage>
#include <QString>

namespace veyra::shell {

inline constexpr int kAboutPicture = 10038;
inline constexpr int kSplashPicture = 10039;

// The picture of that number; a null image when the program holds none.
QImage loadProgramPicture(int number);
QString legalNotice();

}  // namespace veyra::shell
