// The calibration dialogs' controls: the combo box whose unavailable entries the user cannot
// reach (keys, wheel, the open list) while the program selects any, the tab control's
// disabled tabs and the label's text colour.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "ui/widgets/color_static_st.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::widgets {
namespace calibration_controls_test {
namespace {

struct AvailabilityWindow {
  QWidget window;
  CExtendedComboBox* combo = new CExtendedComboBox(&window);
  int activations = 0;
  std::vector<int> chosen;

  AvailabilityWindow() {
    for (const char* text : {"Screen", "Sleeve", "Sleeve on plate", "Other"})
      combo->AddEntry(QString::fromLatin1(text));
    combo->setGeometry(10, 10, 200, 24);
    QObject::connect(combo, &QComboBox::activated, [this](int i) {
      ++activations;
      chosen.push_back(i);
    });
    window.resize(240, 60);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  bool enabledInList(int row) const {
    return combo->view()->model()->flags(combo->view()->model()->index(row, 0)) & Qt::ItemIsEnabled;
  }
};

TEST(ExtendedComboBox, MarksWrittenEitherWayGreyTheEntry) {
  AvailabilityWindow w;
  w.combo->SetAvailable(1, false);
  w.combo->setItemData(2, 0);  // the plain combo-box way of the callers
  EXPECT_FALSE(w.combo->IsAvailable(1));
  EXPECT_FALSE(w.combo->IsAvailable(2));
  EXPECT_FALSE(w.enabledInList(1));
  EXPECT_FALSE(w.enabledInList(2));
  EXPECT_TRUE(w.enabledInList(3));
  w.combo->SetAllAvailable();
  EXPECT_TRUE(w.enabledInList(1));
  EXPECT_TRUE(w.enabledInList(2));
  EXPECT_EQ(w.combo->itemData(2).toInt(), 1);
  EXPECT_FALSE(w.combo->IsAvailable(7)) << "an entry that does not exist is not available";
}

TEST(ExtendedComboBox, KeysAndWheelStepOverUnavailableEntriesButTheProgramSelectsAny) {
  AvailabilityWindow w;
  w.combo->SetAvailable(1, false);
  w.combo->SetAvailable(2, false);
  w.combo->SetCurSel(0);
  w.combo->setFocus();
  QTest::keyClick(w.combo, Qt::Key_Down);
  EXPECT_EQ(w.combo->GetCurSel(), 3);
  EXPECT_EQ(w.activations, 1) << "the dialog hears the user's choice";
  QTest::keyClick(w.combo, Qt::Key_Down);
  EXPECT_EQ(w.combo->GetCurSel(), 3) << "nothing below the last entry";
  QWheelEvent up(QPointF(20, 12), w.combo->mapToGlobal(QPointF(20, 12)), {}, QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w.combo, &up);
  EXPECT_EQ(w.combo->GetCurSel(), 0);
  w.combo->SetCurSel(2);
  EXPECT_EQ(w.combo->GetCurSel(), 2) << "a stored value stays shown though it is unavailable";
  EXPECT_EQ(w.activations, 2);
  w.combo->SetCurSel(-1);
  EXPECT_EQ(w.combo->GetCurSel(), -1);
}

TEST(ExtendedComboBox, AClickOnAnUnavailableEntryOfTheOpenListChoosesNothing) {
  AvailabilityWindow w;
  w.combo->SetAvailable(1, false);
  w.combo->SetCurSel(0);
  w.combo->showPopup();
  QAbstractItemView* view = w.combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QPoint sleeve = view->visualRect(view->model()->index(1, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, sleeve);
  EXPECT_EQ(w.combo->GetCurSel(), 0);
  if (!view->isVisible()) w.combo->showPopup();
  const QPoint other = view->visualRect(view->model()->index(3, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other);
  EXPECT_EQ(w.combo->GetCurSel(), 3);
  for (int i : w.chosen) EXPECT_NE(i, 1) << "the dialog never hears of the unavailable entry";
}

TEST(XTabCtrl, ADisabledTabIsNotChosenByAClickButTheDialogMayShowIt) {
  QWidget window;
  CXTabCtrl tabs(&window);
  for (const char* caption : {"Raster", "Measurement", "CMYK"}) tabs.AddTab(new QWidget, QString::fromLatin1(caption));
  tabs.resize(300, 200);
  window.resize(320, 220);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  tabs.EnableTab(2, false);
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(2).center());
  EXPECT_EQ(tabs.GetCurSel(), 0);
  tabs.SelectTab(1);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_FALSE(tabs.IsTabEnabled(2));
}

TEST(ColorStaticST, TheTextColourIsReadAsRedInTheLowByte) {
  CColorStaticST label;
  label.SetTextColor(0x00204080u);
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x80, 0x40, 0x20));
  EXPECT_EQ(label.GetTextColor(), 0x00204080u);
}

}  // namespace
}  // namespace calibration_controls_test
}  // namespace veyra::widgets
