// The two-flag combo box: clicks on the pictures of the closed box and of the open list
// toggle the item's flags, tell the dialog and leave the list open; the pictures sit where
// the clicks find them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <utility>
#include <vector>

#include "ui/widgets/multi_combo.h"

namespace veyra::widgets {
namespace multi_combo_test {
namespace {

QPixmap solid(QRgb colour) {
  QPixmap p(16, 16);
  p.fill(QColor(colour));
  return p;
}

struct ComboWindow {
  QWidget window;
  CMultiCombo* combo = new CMultiCombo(&window);
  std::vector<std::pair<int, int>> told;

  ComboWindow() {
    combo->SetIcons(solid(0xff0000), solid(0x00ff00), solid(0x800000), solid(0x008000));
    combo->addItem(QStringLiteral("Screen 1"), 0);
    combo->addItem(QStringLiteral("Screen 2"), 1);
    combo->addItem(QStringLiteral("Screen 3"), 3);
    combo->setGeometry(10, 10, 200, 24);
    combo->setFlagToggledHandler([this](int index, int data) { told.emplace_back(index, data); });
    window.resize(240, 60);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void clickBox(int x) { QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(x, 12)); }
  QPoint inList(int row, int x) const {
    const QAbstractItemView* view = combo->view();
    return QPoint(x, view->visualRect(view->model()->index(row, 0)).center().y());
  }
};

TEST(MultiCombo, ClosedBoxPicturesToggleTheCurrentItemsFlags) {
  ComboWindow w;
  w.combo->setCurrentIndex(1);
  w.clickBox(25);
  w.clickBox(25);
  w.clickBox(3);
  w.clickBox(18);
  EXPECT_EQ(w.told, (std::vector<std::pair<int, int>>{{1, 3}, {1, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(w.combo->flagsOf(1), 1);
  EXPECT_FALSE(w.combo->view()->isVisible()) << "a picture click does not open the list";
}

TEST(MultiCombo, WithoutASelectionPictureClicksTellNothing) {
  ComboWindow w;
  w.combo->setCurrentIndex(-1);
  w.clickBox(10);
  w.clickBox(30);
  EXPECT_TRUE(w.told.empty());
  EXPECT_EQ(w.combo->flagsOf(0), 0);
  EXPECT_EQ(w.combo->flagsOf(2), 3);
}

TEST(MultiCombo, APictureClickInTheOpenListTogglesAndLeavesItOpen) {
  ComboWindow w;
  w.combo->setCurrentIndex(0);
  w.combo->showPopup();
  QWidget* list = w.combo->view()->viewport();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // Past the time in which the popup ignores a release as the end of the click that opened it.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseClick(list, Qt::LeftButton, {}, w.inList(2, 8));
  QTest::mouseClick(list, Qt::LeftButton, {}, w.inList(1, 25));
  EXPECT_EQ(w.told, (std::vector<std::pair<int, int>>{{2, 2}, {1, 3}}));
  EXPECT_TRUE(w.combo->view()->isVisible());
  EXPECT_EQ(w.combo->currentIndex(), 0);
  // A click on an item's text chooses it and closes the list, as any list does.
  QTest::mouseClick(list, Qt::LeftButton, {}, w.inList(2, 80));
  EXPECT_EQ(w.combo->currentIndex(), 2);
  EXPECT_FALSE(w.combo->view()->isVisible());
  EXPECT_EQ(w.told.size(), 2u);
}

TEST(MultiCombo, PicturesAreDrawnAtTheColumnsTheClicksUse) {
  ComboWindow w;
  struct Case {
    int height;
    bool focused;
    int x1, x2, y;  // where the pictures start
  };
  for (const Case c : {Case{16, false, 0, 17, 0}, Case{20, true, 4, 21, 1}}) {
    QImage image(120, c.height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    w.combo->paintItem(&painter, QRect(0, 0, 120, c.height), 2, c.focused);  // both flags on
    painter.end();
    EXPECT_EQ(image.pixel(c.x1, c.y), qRgb(0xff, 0, 0)) << c.height;
    EXPECT_EQ(image.pixel(c.x1 + 15, c.y + 15), qRgb(0xff, 0, 0)) << c.height;
    EXPECT_EQ(image.pixel(c.x2, c.y), qRgb(0, 0xff, 0)) << c.height;
    EXPECT_EQ(image.pixel(c.x2 + 15, c.y + 15), qRgb(0, 0xff, 0)) << c.height;
    EXPECT_EQ(image.pixel(119, 0), c.focused ? qRgb(0x64, 0x64, 0x64) : qRgb(0xff, 0xff, 0xff)) << c.height;
  }
  QImage box = w.combo->grab().toImage();
  EXPECT_EQ(box.pixel(10, 12), qRgb(0x80, 0, 0)) << "the closed box shows flag 1 of Screen 1 off";
  EXPECT_EQ(box.pixel(27, 12), qRgb(0, 0x80, 0));
}

}  // namespace
}  // namespace multi_combo_test
}  // namespace veyra::widgets
