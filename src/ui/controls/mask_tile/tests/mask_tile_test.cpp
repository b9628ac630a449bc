// The mask element and its sub-mask pop-up.
#include <gtest/gtest.h>
#include <QTest>
#include <QToolButton>

#include "testsupport/fake_font_manager.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/mask_tile/mask_tile.h"
#include "ui/controls/mask_tile/sub_mask_popup.h"

namespace veyra::controls::veilstone {
namespace mask_tile_test {
namespace {

// A shown host with one mask element, number 4, whose events are logged as text in the order they
// fire. The fonts are published before any widget exists, and the host owns the mask as its Qt
// parent.
struct MaskHost {
  veyra::test::PublishedFonts fonts;
  QWidget host;
  CMaskCtl* mask = new CMaskCtl(&host);
  QStringList events;
  MaskHost() {
    host.resize(220, 86);
    // At 66 pixels high the overview area is 66 - 4 - 3 = 59 pixels, so image pixels map one to
    // one to the screen.
    mask->setGeometry(10, 10, 200, 66);
    mask->put_MaskNr(4);
    mask->focusChanged().connect([this](long on, long nr) { events << QStringLiteral("focus %1 %2").arg(on).arg(nr); });
    mask->lButtonClicked().connect([this](long nr) { events << QStringLiteral("clicked %1").arg(nr); });
    mask->lButtonUp().connect([this](long nr) { events << QStringLiteral("up %1").arg(nr); });
    mask->lButtonDoubleClicked().connect([this](long nr) { events << QStringLiteral("double %1").arg(nr); });
    mask->rButtonClicked().connect([this](long nr) { events << QStringLiteral("right %1").arg(nr); });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  QImage look() { return mask->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Empties the log too, so each check sees only what came since the last one.
  QStringList take() { return std::exchange(events, {}); }
};

TEST(MaskTile, TheLayoutAt66By200) {
  const MaskLayout l = maskLayout(200, 66);
  EXPECT_EQ(l.overview, (Rect{3, 3, 62, 62}));
  // The name's area ends at 180 and the button starts at 170; the overlap works because drawAll
  // paints the button after the name.
  EXPECT_EQ(l.name, (Rect{67, 0, 180, 66}));
  EXPECT_EQ(l.button, (Rect{170, 24, 188, 42}));
  EXPECT_EQ(l.nameTop, 23);
}

TEST(MaskTile, TheOverviewIsBlackOnWhiteAndShadowOnFaceWhileDisabled) {
  MaskHost m;
  std::vector<unsigned char> bytes(kMaskOverviewBytes, 0);
  // The bytes are coverage: 255 gives black, 0 gives white, and 128 gives 255 - 128 = 127, checked
  // with a tolerance of one level.
  bytes[0] = 255;
  bytes[1] = 128;
  ASSERT_EQ(m.mask->SetMaskOverview(bytes.data()), S_OK);
  // A reference to the element's own image, so the checks after put_EnableControl see the rebuilt
  // colours.
  const QImage& img = m.mask->overviewImage();
  EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::black));
  EXPECT_NEAR(qRed(img.pixel(1, 0)), 127, 1);
  EXPECT_EQ(QColor(img.pixel(2, 0)), QColor(Qt::white));
  EXPECT_EQ(QColor(m.look().pixel(3, 3)), QColor(Qt::black));  // drawn 1 : 1
  m.mask->put_EnableControl(0);
  EXPECT_EQ(QColor(img.pixel(0, 0)), qcolor(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(QColor(img.pixel(2, 0)), qcolor(GetSysColor(COLOR_BTNFACE)));
  // Filled with 9 so that a call that wrote nothing would fail the comparison. The bytes must come
  // back as set, although the image was recoloured.
  std::vector<unsigned char> back(kMaskOverviewBytes, 9);
  ASSERT_EQ(m.mask->GetMaskOverview(back.data()), S_OK);
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(m.mask->SetMaskOverview(nullptr), E_POINTER);
  EXPECT_EQ(m.mask->GetMaskOverview(nullptr), E_POINTER);
}

TEST(MaskTile, AClickFocusesAndTellsAndADisabledOrLockedElementIsSilent) {
  MaskHost m;
  QTest::mouseClick(m.mask, Qt::LeftButton, {}, QPoint(100, 30));
  // The order matters: the press tells the click before the focus, and the release comes last.
  EXPECT_EQ(m.take(), (QStringList{"clicked 4", "focus 1 4", "up 4"}));
  EXPECT_EQ(QColor(m.look().pixel(2, 30)), QColor(Qt::black));  // the focus frame
  m.mask->put_EnableFocus(0);
  QTest::mouseClick(m.mask, Qt::LeftButton, {}, QPoint(100, 30));
  EXPECT_EQ(m.take(), (QStringList{"clicked 4", "up 4"}));
  m.mask->put_MaskNr(9);  // the next event carries it
  QTest::mouseClick(m.mask, Qt::RightButton, {}, QPoint(100, 30));
  EXPECT_EQ(m.take(), QStringList{"right 9"});
  m.mask->LockControl(1);
  QTest::mouseClick(m.mask, Qt::LeftButton, {}, QPoint(100, 30));
  // The lock is lifted before the element is disabled, so each state has to silence its own click;
  // the single check at the end covers both.
  m.mask->LockControl(0);
  m.mask->put_EnableControl(0);
  QTest::mouseClick(m.mask, Qt::LeftButton, {}, QPoint(100, 30));
  EXPECT_TRUE(m.take().isEmpty());
}

TEST(MaskTile, TheSummaryButtonShowsThePopUpWithoutFocusAndADoubleClickAddsARow) {
  MaskHost m;
  m.mask->put_Summary(1);
  ASSERT_NE(m.mask->popup(), nullptr);
  EXPECT_FALSE(m.mask->popup()->isVisible());
  // The middle of the button, which spans x 170 to 188 and y 24 to 42 at this size.
  const QPoint button(179, 33);
  QTest::mouseClick(m.mask, Qt::LeftButton, {}, button);
  EXPECT_TRUE(m.mask->popup()->isVisible());
  // The pop-up's upper left corner meets the button's upper right corner, (188, 24) in the
  // element.
  EXPECT_EQ(m.mask->popup()->pos(), m.mask->mapToGlobal(QPoint(188, 24)));
  EXPECT_EQ(m.take(), (QStringList{"clicked 4", "up 4"}));
  // Open: a sunken button with a grey triangle.
  EXPECT_EQ(QColor(m.look().pixel(175, 33)), QColor(0x78, 0x78, 0x78));
  // Away from the button, a double click adds one row to the five the pop-up starts with. The
  // simulated double click also sends ordinary presses and releases, so the log is searched for
  // the one event and not compared whole.
  QTest::mouseDClick(m.mask, Qt::LeftButton, {}, QPoint(100, 30));
  EXPECT_EQ(m.mask->popup()->rowCount(), 6);
  EXPECT_TRUE(m.take().contains("double 4"));
  QTest::mouseClick(m.mask, Qt::LeftButton, {}, button);
  EXPECT_FALSE(m.mask->popup()->isVisible());
  // x 175 is the triangle's first and longest line, 5 pixels inside the button's left edge.
  EXPECT_EQ(QColor(m.look().pixel(175, 33)), QColor(Qt::black));
}

TEST(MaskTile, ThePopUpHasFiveRowsGrowsToTenAndCyclesKinds) {
  MaskHost m;
  CSubMaskPopup popup(m.mask);
  EXPECT_EQ(popup.rowCount(), 5);
  EXPECT_EQ(popup.height(), 150);
  EXPECT_EQ(popup.row(0).name, QStringLiteral("SubMask 1"));
  // Six calls on five rows: the sixth is ignored at the limit of ten, so the height ends at 10 ×
  // 25 + 25 = 275.
  for (int i = 0; i < 6; ++i) popup.appendRow(QStringLiteral("more"), 1);
  EXPECT_EQ(popup.rowCount(), 10);
  EXPECT_EQ(popup.height(), 275);
  popup.show();
  QToolButton* b = popup.row(2).widget;
  int kinds[3];
  for (int& k : kinds) {
    QTest::mouseClick(b, Qt::LeftButton);
    k = popup.row(2).kind;
  }
  EXPECT_EQ(std::vector<int>(kinds, kinds + 3), (std::vector<int>{2, 3, 1}));
  // 40 pixels left of the row's centre keeps the click clear of the kind button at the row's right
  // end.
  QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.row(1).row.center() - QPoint(40, 0));
  EXPECT_TRUE(popup.row(1).selected);
  QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.row(1).row.center() - QPoint(40, 0));
  EXPECT_FALSE(popup.row(1).selected);
}

}  // namespace
}  // namespace mask_tile_test
}  // namespace veyra::controls::veilstone
