// The colouring-modification row: one or two colour fields and where the caption starts, the
// user's colour change in field A told to the dialog with the colour and the row's number,
// the colour books' short names, and a dragged single colour that ends its drops.
#include <QMimeData>

#include "framework/drag_formats.h"
#include "item_fixture.h"
#include "testsupport/test_design.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/items/rows/coloring_modify_item.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::items::test {
namespace coloring_modify_item_test {
namespace {

// Supplies rows for plain TEST cases, which create it as a local object, so each test has its own
// dialog and list. The rows hold up to two colour fields; tests set colours directly or fire a
// field's event in place of the user, then read the values back or watch the dialog through a
// hook.
struct ColouringRows : ItemFixture {
  ColouringRows() { veyra::test::prepareDesignProcess(); }
  CColoringModifyItem* make(int twoFields, int description = 0) {
    // The three colours differ so that a test can tell which one a field shows; the second is left
    // at zero and must not turn up in field B.
    const float a[3] = {41.0f, 21.0f, 2.0f}, spare[3] = {0, 0, 0}, b[3] = {18.0f, 7.0f, 95.0f};
    auto* row = static_cast<CColoringModifyItem*>(
        CreateColoringModifyItem(34, &dialog, a, spare, b, QStringLiteral("2"), 0, nullptr, 0, description, twoFields));
    list->adopt(row, QRect(0, 0, 200, 34));
    return row;
  }
};

// The second field moves the caption 50 pixels to the right, from 48 to 98.
TEST(ColoringModifyItem, OneOrTwoFieldsWithTheCaptionBeyondThem) {
  ColouringRows f;
  CColoringModifyItem* one = f.make(0);
  EXPECT_TRUE(one->fieldA());
  EXPECT_FALSE(one->fieldB());
  EXPECT_EQ(one->textX(), 48);
  CColoringModifyItem* two = f.make(1);
  ASSERT_TRUE(two->fieldB());
  EXPECT_EQ(two->textX(), 98);
  float x = 0, y = 0, z = 0;
  two->GetColorA(&x, &y, &z);
  EXPECT_EQ(x, 41.0f);
  two->GetColorB(&x, &y, &z);
  EXPECT_EQ(z, 95.0f) << "field B shows the third colour";
  two->SetColorB(1.0f, 2.0f, 3.0f);
  two->GetColorB(&x, &y, &z);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(one->SetColorB(1.0f, 2.0f, 3.0f), S_OK) << "without field B nothing happens";
}

TEST(ColoringModifyItem, TheUsersColourInFieldAReachesTheDialog) {
  ColouringRows f;
  CColoringModifyItem* row = f.make(1);
  QStringList told;
  // The message passes the address of three floats, so they are turned into text while the hook
  // runs and the address is not kept.
  f.dialog.hook = [&](int number, std::uintptr_t w, std::intptr_t l) {
    if (number != kColouringModified) return;
    const float* xyz = reinterpret_cast<const float*>(w);
    told << QStringLiteral("%1 %2 %3 row %4").arg(xyz[0]).arg(xyz[1]).arg(xyz[2]).arg(l);
  };
  row->SetColorA(30.0f, 20.0f, 10.0f);
  EXPECT_TRUE(told.isEmpty()) << "the owner's own setting is not the user's change";
  // The event itself brings no colour; the row adds the one its field holds, which is why the
  // values set above appear in the message.
  row->fieldA()->colorChanged().fire(0);
  EXPECT_EQ(told, QStringList{"30 20 10 row 1"});
}

TEST(ColoringModifyItem, PantoneTextileBooksAreShownByTheMakersName) {
  // The textile endings are cut off together with the FH before them. Other endings, like the C
  // below, and names without one stay whole.
  for (const char* book : {"PANTONE TC", "PANTONE TP", "PANTONE FH TC", "PANTONE FH TPX"})
    EXPECT_EQ(colorBookBaseName(QLatin1String(book)), QStringLiteral("PANTONE")) << book;
  EXPECT_EQ(colorBookBaseName(QStringLiteral("PANTONE C")), QStringLiteral("PANTONE C"));
  EXPECT_EQ(colorBookBaseName(QStringLiteral("RAL")), QStringLiteral("RAL"));
}

TEST(ColoringModifyItem, ASingleColourDraggedOverItEndsItsDropsUntilAllowedAgain) {
  ColouringRows f;
  CColoringModifyItem* row = f.make(0);
  row->setAcceptDrops(true);  // as a list registers its rows for drops
  f.show();
  QMimeData data;
  data.setData(drag::mimeType(drag::kSingleColor), QByteArray(16, '\0'));
  QDragEnterEvent enter(QPoint(100, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  // The event is sent straight to the row, so no real drag is needed; the data stays alive on the
  // stack until it has been handled.
  QCoreApplication::sendEvent(row, &enter);
  // Starts at 1 so that the 0 expected next must have been written by the row.
  long droppable = 1;
  row->GetDropable(&droppable);
  EXPECT_EQ(droppable, 0);
  // The refusal is lasting state of the row and ends when it is explicitly allowed again.
  row->SetDropable(1, 0);
  row->GetDropable(&droppable);
  EXPECT_EQ(droppable, 1);
}

}  // namespace
}  // namespace coloring_modify_item_test
}  // namespace veyra::items::test
