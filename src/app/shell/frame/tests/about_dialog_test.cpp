#include "app/shell/frame/help/about_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>

#include "app/shell/frame/help/program_pictures.h"
#include "funclib/design_utils/version_info.h"
#include "services/service_registry/process_values.h"
#include "testsupport/program_folder_fixture.h"
#include "testsupport/temp_env.h"

namespace veyra::shell {
namespace {

// The window over a program folder of the test's own, whose patch list it reads.
class AboutDialog : public veyra::test::ProgramFolderTest {
 protected:
  // Pixels darker than mid-grey inside the rectangle: drawn text.
  static int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
  }
  static QRect labelRect(const CAboutDialog& d, int id) {
    return d.findChild<QLabel*>(QString::number(id))->geometry();
  }
};

TEST_F(AboutDialog, VersionTextHasTheLeadingBlankThePatchLevelAndTheBetaWord) {
  EXPECT_EQ(aboutVersionText(7, true), QStringLiteral(" 3.60/07 Beta "));
  EXPECT_EQ(aboutVersionText(7, false), QStringLiteral(" 3.60/07 "));
  EXPECT_EQ(aboutVersionText(0, false), QStringLiteral(" 3.60/00 "));
  EXPECT_EQ(aboutVersionText(123, false), QStringLiteral(" 3.60/123 "));
}

TEST_F(AboutDialog, ShowsTheInstalledPatchLevelOverThePictureInAFrame) {
  writePatchList("3.60/5 #x#\n3.60/7 #BETA#\n");
  CAboutDialog beta;
  EXPECT_EQ(beta.versionText(), QStringLiteral(" 3.60/07 Beta "));
  ASSERT_TRUE(beta.pictureLoaded());
  const QImage shot = beta.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(562, 258));
  for (const QPoint& corner : {QPoint(0, 0), QPoint(561, 0), QPoint(0, 257), QPoint(561, 257), QPoint(300, 257)})
    EXPECT_EQ(shot.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
  const QImage picture = loadProgramPicture(kAboutPicture);
  EXPECT_EQ(shot.pixel(400, 50), picture.pixel(399, 49));
  for (const int id : {1119, 1127, 1120, 1122, 1121, 1124, 1125, 1118}) {
    EXPECT_GT(darkPixels(shot, labelRect(beta, id)), 10) << id;
    EXPECT_FALSE(beta.findChild<QLabel*>(QString::number(id))->isVisible()) << "drawn by the window, not the label";
  }

  writePatchList("3.60/7 #x#\n");
  EXPECT_EQ(CAboutDialog().versionText(), QStringLiteral(" 3.60/07 "));
}

TEST_F(AboutDialog, AMissingPictureStillShowsTheFrameAndTheTexts) {
  CAboutDialog about(nullptr, 1);
  EXPECT_FALSE(about.pictureLoaded());
  about.show();
  EXPECT_TRUE(about.isVisible());
  const QImage shot = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(400, 50), about.palette().color(QPalette::Button).rgb());
  EXPECT_GT(darkPixels(shot, labelRect(about, 1127)), 10);
}

}  // namespace
}  // namespace veyra::shell
