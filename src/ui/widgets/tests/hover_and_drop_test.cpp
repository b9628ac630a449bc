// The controls that report the mouse: buttons dragged onto buttons, hover and leave of
// buttons and labels, the combo box left while pressed, and the colour menu.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QWidgetAction>
#include <vector>

#include <QTest>

#include "testsupport/qstring_print.h"
#include "ui/widgets/veyra_button.h"
#include "ui/widgets/veyra_color_menu.h"
#include "ui/widgets/veyra_combo_box.h"
#include "ui/widgets/veyra_static.h"

namespace veyra::widgets {
namespace hover_and_drop_test {
namespace {

// Drives buttons, labels, a combo box and a colour menu with hand-made or QTest events and checks
// what their handlers are told, or what a swatch looks like. Handlers write into local counters
// and lists, so the number and order of reports can be compared as well as their content. The
// hover and combo tests wait until their window is exposed before they send pointer input. The
// drop test needs no window, as it sends its events directly to the button.
TEST(VeyraButton, RegistersForDropsOnceEitherFlagIsSet) {
  CVeyraButton button;
  button.SetDragDrop(false, false);
  EXPECT_FALSE(button.registeredForDrops());
  EXPECT_FALSE(button.acceptDrops());
  button.SetDragDrop(true, false);
  button.SetDragDrop(false, false);
  // Both start as true, so the check below fails unless GetDragDrop really writes the two flags.
  bool source = true, target = true;
  button.GetDragDrop(&source, &target);
  EXPECT_FALSE(source || target);
  EXPECT_TRUE(button.registeredForDrops()) << "never undone";
}

// Drags between buttons of this process run under Xvfb (brindle_drag_window); here only
// what comes from outside it.
TEST(VeyraButton, RefusesDropsOfAnotherSizeAndOfOtherPrograms) {
  CVeyraButton b;
  b.SetDragDrop(false, true);
  int dropped = 0;
  b.setDroppedHandler([&](int, int) { ++dropped; });
  for (const QByteArray& payload : {QByteArray(4, '\1'), QByteArray(3, '\1'), QByteArray(8, '\1')}) {
    QMimeData data;
    data.setData(QLatin1String(kButtonMime), payload);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&b, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The drop is sent although the enter was refused, so the drop handling has to turn the data
    // down by itself and not rely on the earlier answer.
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&b, &drop);
    EXPECT_FALSE(drop.isAccepted()) << payload.size() << " bytes from no drag of this process";
  }
  EXPECT_EQ(dropped, 0);
}

TEST(HoverReports, OncePerNewPositionAndOnceOnLeaving) {
  QWidget window;
  auto* label = new CVeyraStatic(&window);
  auto* button = new CVeyraButton(&window);
  label->setGeometry(0, 0, 80, 30);
  button->setGeometry(0, 40, 80, 30);
  button->SetControlId(7);
  window.resize(200, 100);
  QStringList told;
  label->setHoveredHandler([&] { told << QStringLiteral("label hovered"); });
  label->setLeftHandler([&] { told << QStringLiteral("label left"); });
  button->setHoveredHandler([&](int id) { told << QStringLiteral("button %1 hovered").arg(id); });
  button->setLeftHandler([&] { told << QStringLiteral("button left"); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The moves go to the window and not to a control, so Qt itself works out which child is entered
  // or left.
  QWindow* w = window.windowHandle();
  // Seven moves give six reports. The first lands on bare window and the repeated (10, 10) is no
  // new position, so both are silent; (12, 10) reports the label again, and (10, 50) gives two
  // reports, the label left before the button is hovered.
  for (QPoint p : {QPoint(150, 90), QPoint(10, 10), QPoint(10, 10), QPoint(12, 10), QPoint(10, 50), QPoint(150, 90),
                   QPoint(11, 11)})
    QTest::mouseMove(w, p);
  EXPECT_EQ(told, (QStringList{"label hovered", "label hovered", "label left", "button 7 hovered", "button left",
                               "label hovered"}));
}

TEST(VeyraComboBox, TellsLeavingOnlyWhilePressedAfterAPressInside) {
  QWidget window;
  auto* combo = new CVeyraComboBox(&window);
  combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
  combo->setGeometry(10, 10, 100, 24);
  window.resize(200, 100);
  int left = 0;
  QPoint rightAt;
  combo->setLeftWhilePressedHandler([&] { ++left; });
  combo->setRightClickHandler([&](QPoint global) { rightAt = global; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Takes a global position and maps it to the receiver, so the same point can be sent to the
  // combo box or to its list. A move names no button as its cause, while the buttons argument
  // tells which are held.
  const auto send = [](QWidget* to, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = to->mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(to, &e);
  };
  // Both points are relative to the combo box, which is 100 × 24, so (150, 60) lies beyond its
  // right and bottom edges.
  const QPoint inside = combo->mapToGlobal(QPoint(5, 5)), outside = combo->mapToGlobal(QPoint(150, 60));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(combo, &leave);
  EXPECT_EQ(left, 0) << "no press";

  send(combo, QEvent::MouseButtonPress, inside, Qt::LeftButton);  // opens the list, which takes the mouse
  // The window of the view is the popup around the list; the moves below are sent there, as it
  // holds the mouse while open.
  QWidget* list = combo->view()->window();
  ASSERT_TRUE(list->isVisible());
  QApplication::sendEvent(combo, &leave);
  EXPECT_EQ(left, 0) << "the list opening under the pointer";
  send(list, QEvent::MouseMove, outside, Qt::LeftButton);
  send(list, QEvent::MouseMove, outside + QPoint(3, 0), Qt::LeftButton);
  EXPECT_EQ(left, 1) << "once per leaving";
  // Coming back inside arms the report again, so the next move outside counts as a second leaving.
  send(list, QEvent::MouseMove, inside, Qt::LeftButton);
  send(list, QEvent::MouseMove, outside, Qt::LeftButton);
  EXPECT_EQ(left, 2);
  combo->hidePopup();
  QApplication::sendEvent(combo, &leave);
  EXPECT_EQ(left, 2) << "the press ended with the list";

  QTest::mouseClick(combo, Qt::RightButton, {}, QPoint(7, 8));
  EXPECT_EQ(rightAt, combo->mapToGlobal(QPoint(7, 8)));
}

TEST(VeyraColorMenu, TextColoursAndInsertedItemsStayAligned) {
  // A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FFFF is red plus
  // green, and 0x00800000 is a half-bright blue.
  EXPECT_FALSE(whiteTextOn(0x0000FFFF)) << "yellow";
  EXPECT_TRUE(whiteTextOn(0x00800000)) << "dark blue";
  EXPECT_TRUE(whiteTextOn(0x00000000));
  EXPECT_FALSE(whiteTextOn(0x00FFFFFF));
  CVeyraColorMenu menu;
  menu.AppendColorMenuItem(11, 0x0000FF, QStringLiteral("Red"));
  menu.AppendColorMenuItem(12, 0x00FF00, QStringLiteral("Green"));
  menu.InsertColorMenuItem(0, 10, 0xFF0000, QStringLiteral("Blue"));
  // The position counts the items already there: 11, 12 becomes 10, 11, 12 after the insertion at
  // 0, and 10, 11, 13, 12 after this one at 2.
  menu.InsertColorMenuItem(2, 13, 0x00FFFF, QStringLiteral("Yellow"));
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 4);
  const unsigned ids[] = {10, 11, 13, 12};
  const char* texts[] = {"Blue", "Red", "Yellow", "Green"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items[i]->data().toUInt(), ids[i]) << i;
    EXPECT_EQ(menu.textOf(ids[i]), QLatin1String(texts[i])) << i;
    QWidget* swatch = static_cast<QWidgetAction*>(items[i])->defaultWidget();
    EXPECT_EQ(swatch->minimumSize(), QSize(150, 30));
  }
  EXPECT_EQ(menu.textOf(99), QString());
  // Yellow's swatch: its colour, black text from x 15.
  QWidget* yellow = static_cast<QWidgetAction*>(items[2])->defaultWidget();
  const QImage image = yellow->grab().toImage();
  // Column 5 lies left of the text, which starts at 15, so this pixel shows the bare swatch
  // colour.
  EXPECT_EQ(image.pixel(5, 5), qRgb(0xFF, 0xFF, 0));
  bool blackText = false;
  for (int x = 15; x < 60 && !blackText; ++x)
    for (int y = 5; y < 25 && !blackText; ++y) blackText = qGray(image.pixel(x, y)) < 60;
  EXPECT_TRUE(blackText) << "dark text on yellow";
  // A text wider than the swatch (the colour picker's recent Lab values) widens it to fit.
  const QString lab = QStringLiteral("L: 78.41  a: 77.78  b: -82.41");
  menu.AppendColorMenuItem(14, 0xFF00FF, lab);
  QWidget* wide = static_cast<QWidgetAction*>(menu.actions().last())->defaultWidget();
  // The 15 is the text's left offset; the minimum width has to cover it as well as the text, or
  // the end would be cut off.
  EXPECT_GE(wide->minimumWidth(), 15 + wide->fontMetrics().horizontalAdvance(lab));
  EXPECT_EQ(wide->maximumHeight(), 30);
}

}  // namespace
}  // namespace hover_and_drop_test
}  // namespace veyra::widgets
