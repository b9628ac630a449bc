// The colour and text row: its value and percentage texts, its interface, its colours and
// painting on a real design, its clicks, and the drops it refuses.
#include <QCheckBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "design_rows_fixture.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"
#include "ui/items/rows/color_text_item.h"
#include "ui/items/rows/item_colours.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::items::test {
namespace color_text_item_test {
namespace {

// Tests the colour and text row on the test design that the base fixture builds, with its messages
// and drags recorded as for the other rows. The two text functions need neither row nor design and
// are tested on their own. The row takes its shades and name from the design, which is why it
// cannot be made without one.
class ColorTextRows : public DesignRowsTest {
 protected:
  ColorTextRows() : DesignRowsTest("rows.vey") {}
  CColorTextItem* make(short screen, int width = 300, unsigned char hasCheck = 0) {
    auto* row = static_cast<CColorTextItem*>(
        CreateColorTextItem(25, &dialog, screen, 0, 0, design.Get(), hasCheck, hasCheck, 0));
    list->adopt(row, QRect(0, 0, width, 25));
    return row;
  }
};

// With a unit the value counts thousandths and is rounded to two decimals: 123456 becomes 123.46.
// Without one it is printed whole, and the space before the missing unit remains. Percentages are
// not scaled, just rounded.
TEST(ColorTextTexts, ValuesInThousandthsWithAUnitAndWholeWithout) {
  EXPECT_EQ(colorTextValue(123456, QStringLiteral("%")), QStringLiteral("123.46 %"));
  EXPECT_EQ(colorTextValue(123456, QString()), QStringLiteral("123456 "));
  EXPECT_EQ(colorTextValue(5000000001ull, QString()), QStringLiteral("5000000001 ")) << "past 32 bits";
  EXPECT_EQ(colorTextValue(0, QStringLiteral("%")), QStringLiteral("0.00 %"));
  EXPECT_EQ(colorTextPercentage(12.345), QStringLiteral("12.35 %"));
  EXPECT_EQ(colorTextPercentage(100), QStringLiteral("100.00 %"));
}

TEST_F(ColorTextRows, TheInterfaceKeepsTheValuesItShows) {
  CColorTextItem* row = make(1);
  ComPtr<IColorTextItem> item;
  // Goes through the interface lookup as a caller holding a plain list item would, not through a
  // cast of the class.
  ASSERT_EQ(queryInterface(static_cast<IScrollContainerItem*>(row), item.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(row->itemKind(), drag::ItemKind_ColorAndText);
  EXPECT_EQ(row->objectName(), QStringLiteral("70"));
  QString unit;
  item->GetUnit(&unit);
  EXPECT_EQ(unit, QStringLiteral("%")) << "the start";
  // The 64-bit value comes in two 32-bit halves: 0x2 shifted up by 32 bits plus 0x89ABCDEF gives
  // 0x289ABCDEF. Swapped halves would give a different number.
  item->SetValue(0x89ABCDEFu, 0x2u);
  std::uint64_t value = 0;
  item->GetValue(&value);
  EXPECT_EQ(value, 0x289ABCDEFull) << "the low half first";
  item->SetPercentage(42.5);
  double percentage = 0;
  item->GetPercentage(&percentage);
  EXPECT_EQ(percentage, 42.5);
  item->SetUnit(QString());
  item->GetUnit(&unit);
  EXPECT_TRUE(unit.isEmpty());
  short screen = 0;
  item->SetScreenNr(2);
  item->GetScreenNr(&screen);
  EXPECT_EQ(screen, 2);
}

// The swatch shows the screen's shades from the design and its name; the ground (screen 0)
// shows no percentage, the others do.
TEST_F(ColorTextRows, OnADesignTheRowShowsTheScreensShadesAndOnlyScreensShowAPercentage) {
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  QString name;
  info->GetName(1, &name);
  int count = 0;
  unsigned int* table = nullptr;
  GetRGBArrayFromScreenNr(design.Get(), 1, 1, &count, &table);
  // The table is allocated by the call and has to be freed here, so its colours are copied first.
  const std::vector<unsigned int> expected(table, table + count);
  CoTaskMemFree(table);
  CColorTextItem* screenRow = make(1);
  CColorTextItem* groundRow = make(0);
  show();
  (void)screenRow->grab();
  EXPECT_EQ(screenRow->name(), name);
  // With two shades or fewer the row keeps a single colour, the last of the table.
  EXPECT_EQ(screenRow->shades(), count > 2 ? expected : std::vector<unsigned int>{expected.back()});
  // The percentage cell lies between the swatch and the separator.
  auto inked = [](CColorTextItem* row) {
    const QImage shot = row->grab().toImage();
    // For a 300 pixel row (300 - 4) / 3 - 2 is 96, so the columns from 12 up to 96 pixels beyond
    // the swatch are searched. Staying clear of the edges keeps the swatch and the separator from
    // being counted as text.
    const int left = row->swatch().right() + 12, right = row->swatch().right() + (row->width() - 4) / 3 - 2;
    int dark = 0;
    for (int x = left; x < right; ++x)
      for (int y = 4; y < shot.height() - 4; ++y) dark += qGray(shot.pixel(x, y)) < 128;
    return dark;
  };
  // Both rows get the same percentage, so a difference in ink comes from the screen number and not
  // from a missing value.
  screenRow->SetPercentage(37.5);
  groundRow->SetPercentage(37.5);
  EXPECT_GT(inked(screenRow), 10);
  EXPECT_EQ(inked(groundRow), 0);
  // Without a design a row cannot tell its colours.
  IScrollContainerItem* designless = nullptr;
  // The factory throws before the assignment takes place, so the pointer stays null.
  EXPECT_THROW(designless = CreateColorTextItem(25, &dialog, 1, 0, 0, nullptr, 0, 0, 0), CVeyraException);
  EXPECT_EQ(designless, nullptr);
}

TEST_F(ColorTextRows, ClicksAreToldToTheDialogAndDropsAreRefused) {
  CColorTextItem* row = make(3, 300, 1);
  show();
  (void)row->grab();
  ASSERT_TRUE(row->checkBox());
  row->checkBox()->click();
  // Pressed over the check box but released elsewhere, so the press is told as one on the check
  // and the release as one on the row.
  press(row, row->checkBox()->geometry().center());
  release(row, {200, 12});
  press(row, {200, 12});
  press(row, {200, 12}, Qt::RightButton);
  // The messages stand in the order of the five actions: box click, press on the check, release,
  // press, right press. The last one carries the row's last shade colour along with the screen
  // number.
  EXPECT_EQ(dialog.messages.filter(QRegularExpression("^158[4-9] ")),
            (QStringList{"1586 1 1", "1585 1 1", "1588 1 3", "1587 1 3",
                         QStringLiteral("1584 %1 3").arg(row->shades().back())}));
  auto data = std::make_unique<QMimeData>();
  // A screen payload is one that the plain colour row would take; here it is ignored and the
  // dialog hears nothing.
  data->setData(drag::mimeType(drag::kScreenItem), QByteArray(64, 1));
  dialog.messages.clear();
  EXPECT_EQ(row->drop(data.get(), &host, {5, 5}, Qt::NoModifier), Qt::IgnoreAction);
  EXPECT_TRUE(dialog.of(item_msg::ItemDropped).isEmpty());
  press(row, {200, 12});
  moveHeld(row, {200, 22});
  // Starting a drag and offering data are separate matters: the count shows that the drag ran, the
  // empty format list that no target can take anything from it.
  EXPECT_EQ(caught.count, 1) << "a drag starts";
  EXPECT_TRUE(caught.formats.isEmpty()) << "and carries nothing";
}

}  // namespace
}  // namespace color_text_item_test
}  // namespace veyra::items::test
