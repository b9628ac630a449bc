// The picture banner: the margins its putters keep, where the picture stands, cell clicks and
// drags, and what it refuses.
#include <gtest/gtest.h>
#include <QTest>

#include "testsupport/qstring_print.h"
#include "ui/controls/picture_banner/banner_ctrl.h"

namespace veyra::controls::pennonry {
namespace banner_test {
namespace {

struct BannerHost {
  QWidget host;
  CPennonryCtrl* banner = new CPennonryCtrl(&host);
  QStringList events;
  BannerHost() {
    host.resize(172, 142);
    banner->setGeometry(10, 10, 152, 122);  // inner area 148 × 118
    banner->horizontalMarginsChanged().connect(
        [this](long l, long r) { events << QStringLiteral("horizontal %1 %2").arg(l).arg(r); });
    banner->verticalMarginsChanged().connect(
        [this](long u, long d) { events << QStringLiteral("vertical %1 %2").arg(u).arg(d); });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  const Sheet& s() const { return banner->sheet(); }
  QStringList take() { return std::exchange(events, {}); }
  void move(QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, banner->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(banner, &e);
  }
};

TEST(Banner, ThePuttersKeepTheMarginsConsistent) {
  BannerHost b;
  b.banner->put_Width(50);
  EXPECT_EQ(b.s().L, 20u);
  EXPECT_EQ(b.s().Rm, 20u);
  b.banner->put_Width(100);
  b.banner->put_PictureWidth(30);
  EXPECT_EQ(b.s().L, 70u);
  EXPECT_EQ(b.s().Rm, 0u);
  b.banner->put_PictureWidth(120);
  EXPECT_EQ(b.s().PW, 30u);
  b.banner->put_PictureWidth(10);
  EXPECT_TRUE(b.take().isEmpty());
  b.banner->put_LeftWidth(95);
  EXPECT_EQ(b.s().L, 90u);
  EXPECT_TRUE(b.take().isEmpty());
  b.banner->put_LeftWidth(40);
  EXPECT_EQ(b.s().Rm, 50u);
  b.banner->put_LowerHeight(30);
  EXPECT_EQ(b.s().U, 60u);
  EXPECT_EQ(b.take(), (QStringList{"horizontal 40 50", "vertical 60 30"}));
}

// With the picture the larger, W − PW wraps: every margin would pass the test.
TEST(Banner, APictureLargerThanTheSheetKeepsBothMarginsZero) {
  BannerHost b;
  b.banner->put_Width(5);
  EXPECT_EQ(b.s().L, 0u);
  EXPECT_EQ(b.s().Rm, 0u);
  EXPECT_EQ(b.banner->put_LeftWidth(3), S_OK);
  EXPECT_EQ(b.banner->put_RigthWidth(1), S_OK);
  EXPECT_EQ(b.s().L, 0u);
  EXPECT_EQ(b.s().Rm, 0u);
  EXPECT_EQ(b.banner->geometry().sx, 0.f);
  QTest::mouseClick(b.banner, Qt::LeftButton, {}, QPoint(140, 100));
  EXPECT_EQ(b.s().L, 0u);
  EXPECT_EQ(b.take(), (QStringList{"horizontal 0 0", "vertical 90 0"}));
}

TEST(Banner, ThePictureTakesAThirdAndStandsWhereTheMarginsPutIt) {
  BannerHost b;
  BannerGeometry g = b.banner->geometry();
  EXPECT_EQ(g.inner, (Rect{2, 2, 150, 120}));
  EXPECT_EQ(g.picture, (Rect{2, 2, 51, 41}));  // the top-left cell
  EXPECT_EQ(g.gridX[0], 2 + 49);
  EXPECT_EQ(g.gridY[1], 2 + 79);
  // No free width: the scale has nothing to spread over; the picture stands at the left.
  b.banner->put_Width(10);
  g = b.banner->geometry();
  EXPECT_EQ(g.sx, 0.f);
  EXPECT_EQ(g.picture.left, 2);
}

TEST(Banner, ACellClickPlacesThePictureAndTheReleaseTellsBothDirections) {
  BannerHost b;
  QTest::mouseClick(b.banner, Qt::LeftButton, {}, QPoint(75, 60));
  EXPECT_EQ(b.take(), (QStringList{"horizontal 45 45", "vertical 45 45"}));
  // A click on the picture and a release without a move tell nothing.
  const Rect p = b.banner->geometry().picture;
  QTest::mouseClick(b.banner, Qt::LeftButton, {}, QPoint(p.left + 5, p.top + 5));
  EXPECT_TRUE(b.take().isEmpty());
  // On the inset border: no cell, the margins stay, yet both are told.
  QTest::mouseClick(b.banner, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(b.take(), (QStringList{"horizontal 45 45", "vertical 45 45"}));
}

TEST(Banner, ADragIsPinnedAtEitherEdge) {
  BannerHost b;
  const Rect p = b.banner->geometry().picture;
  const QPoint grab(p.left + 10, p.top + 10);
  QTest::mousePress(b.banner, Qt::LeftButton, {}, grab);
  b.move(grab + QPoint(30, 0));
  EXPECT_GT(b.s().L, 0u);
  b.move(QPoint(149, grab.y()));  // the picture's right past the inner area
  EXPECT_EQ(b.s().L, 90u);
  EXPECT_EQ(b.s().Rm, 0u);
  b.move(QPoint(3, grab.y()));  // its left past the inner area
  EXPECT_EQ(b.s().L, 0u);
  EXPECT_EQ(b.s().Rm, 90u);
  QTest::mouseRelease(b.banner, Qt::LeftButton, {}, QPoint(3, grab.y()));
  EXPECT_EQ(b.take(), QStringList{"horizontal 0 90"});
}

TEST(Banner, ColoursTheGridContrastsAndTheDisabledSheetIsGreyWithoutPicture) {
  BannerHost b;
  b.banner->put_BGColor(0x000080);
  EXPECT_EQ(b.banner->gridColour(), 0xFFFFFFu);
  b.banner->put_BGColor(0xC0C0C0);
  EXPECT_EQ(b.banner->gridColour(), 0x000000u);
  b.banner->put_Transperency(1);
  COLORREF bg = 0;
  b.banner->get_BGColor(&bg);
  EXPECT_EQ(bg, 0xFFFFFFu);
  EXPECT_EQ(b.banner->gridColour(), GetSysColor(COLOR_GRAYTEXT));
  b.banner->put_Transperency(0);
  EXPECT_EQ(b.banner->gridColour(), 0xFFFFFFu);
  b.banner->setEnabled(false);
  const QImage img = b.banner->grab().toImage();
  EXPECT_EQ(QColor(img.pixel(20, 20)), qcolor(GetSysColor(COLOR_GRAYTEXT)));  // where the picture was
  QTest::mouseClick(b.banner, Qt::LeftButton, {}, QPoint(75, 60));
  EXPECT_TRUE(b.take().isEmpty());
  EXPECT_EQ(b.s().L, 0u);
}

}  // namespace
}  // namespace banner_test
}  // namespace veyra::controls::pennonry
