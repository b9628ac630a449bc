// Drags out of the view and drops onto it: the payload's bytes, the names split at one ':',
// a real single colour field taking a dragged block and offering its colour back, and the
// drops the view refuses.
#include <QMimeData>
#include <cstring>

#include "framework/interfaces/single_color.h"
#include "tessaly_fixture.h"
#include "ui/controls/single_colour/single_color_ctrl.h"

namespace veyra::controls::colour_blocks::test {
namespace tessaly_drag_test {
namespace {

using drag::readText;

// The tests address the three entries by index, so their order matters: 0 has a name with one ':',
// 1 a name with two, 2 a name with none.
class DragTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::vector<ColorEntry> list = {entry("PANTONE TC", "PANTONE TC:17-1463", 60, 50, 30, 5),
                                    entry("Clipboard", "A:B:C", 40, 10, 10), entry("Pastel", "Rose", 70, 30, 10, 100)};
    for (ColorEntry& e : list) view->AddColor(&e);
    show();
    // Needed for the drop tests; the last test turns it off again to see drops refused.
    view->SetDropFeature(1);
  }
  huemark::CSingleColorCtrl* makeField() {
    ISingleColor* s = nullptr;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_EQ(createControl(CLSID_SingleColor, &host, iid_of<ISingleColor>(), reinterpret_cast<void**>(&s)), S_OK);
    return static_cast<huemark::CSingleColorCtrl*>(s);
  }
};

TEST_F(DragTest, PayloadSplitsNamesAtOneColonAndCarriesTheValues) {
  // Writes past the const grid into the view's own entry, giving the flags values other than 0, so
  // that a field left out of the payload shows up.
  auto& kept = const_cast<ColorEntry&>(view->grid().list[0]);
  kept.inMonitorGamut = 1, kept.monitorGamutChecked = 1, kept.entryValue = 77, kept.reserved = 9;
  kept.selected = 1;
  const drag::ColorBookItemRecord r = view->browser()->dragRecord(0);
  EXPECT_EQ(readText(r.entry.bookName), QStringLiteral("PANTONE TC"));
  EXPECT_EQ(readText(r.entry.colourName), QStringLiteral("17-1463"));
  EXPECT_TRUE(readText(r.entry.label).isEmpty()) << "the display name stays empty";
  EXPECT_EQ(r.entry.kind, drag::ItemKind_ColorEntry);
  EXPECT_EQ(r.entry.entryValue, 77);
  EXPECT_EQ(r.entry.properties, 5);
  EXPECT_EQ(r.entry.reserved, 0) << "offset 448 is not carried";
  EXPECT_EQ(r.entry.inMonitorGamut, 1);
  EXPECT_EQ(r.entry.monitorGamutChecked, 1);
  EXPECT_EQ(r.entry.selected, 1);
  EXPECT_EQ(r.entry.current, 1);
  EXPECT_EQ(r.entry.displayColour, kept.displayColour);
  // The 12 bytes are the floats x, y and z, compared bit for bit; this relies on the three lying
  // next to each other.
  EXPECT_EQ(std::memcmp(&r.entry.x, &kept.x, 12), 0);
  unsigned long id = 0;
  view->browser()->GetObserverID(&id);
  // The record names its sender by the browser's observer id.
  EXPECT_EQ(r.source, id);
  // Several ':' in the clipboard: no names at all.
  const drag::ColorBookItemRecord c = view->browser()->dragRecord(1);
  EXPECT_TRUE(readText(c.entry.bookName).isEmpty() && readText(c.entry.colourName).isEmpty());
  EXPECT_EQ(readText(view->browser()->dragRecord(2).entry.colourName), QStringLiteral("Rose"));
}

TEST_F(DragTest, TheFieldTakesADraggedBlock) {
  auto* field = makeField();
  QMimeData data;
  // The record goes through the same MIME data a real drag would carry, but the enter and drop
  // calls are made directly, so no mouse or drag loop is involved.
  drag::writeDragRecord(&data, drag::kColorBookItem, view->browser()->dragRecord(0));
  ASSERT_TRUE(field->enterDrag(&data, view->browser()));
  field->dropFrom(&data, view->browser());
  double x = 0, y = 0, z = 0;
  _SingleColorName names;
  field->GetColorXYZWithName(&x, &y, &z, &names);
  EXPECT_EQ(names.bstrColorSetName, QStringLiteral("PANTONE TC"));
  EXPECT_EQ(names.bstrColorName, QStringLiteral("17-1463"));
  EXPECT_NEAR(x, view->grid().list[0].x, 1e-4);
}

TEST_F(DragTest, DropsOfBothBookFormatsASetEntryAndAField) {
  // One drag offering two formats: the view fires an event for each, not just for the first it
  // recognises.
  QMimeData data;
  drag::ColorBookItemRecord book;
  book.entry = entry("Other", "Gold", 70, 5, 60);
  book.source = 1;
  drag::writeDragRecord(&data, drag::kColorBookItem, book);
  drag::writeDragRecord(&data, drag::kColorSetItem, entry("Pastel", "", 30, 0, 0));
  QWidget otherView;
  ASSERT_TRUE(view->browser()->enterDrag(&data, &otherView));
  view->browser()->dropFrom(&data, &otherView);
  EXPECT_EQ(take(), (QStringList{"DropColor Other:Gold", "DropColor :"}))
      << "the book item first; a set entry with one name loses both";

  auto* field = makeField();
  field->SetColorXYZWithName(20, 25, 30, QStringLiteral("Teal"), QStringLiteral("Sea"), 7);
  drag::SingleColorRecord single;
  unsigned long fieldId = 0;
  ComPtr<IObserverSink> sink;
  // The id has to be the field's real one. The record is given nothing but this id, yet the drop
  // below yields the colour, names and properties, so the view gets them from the field itself.
  ASSERT_EQ(queryInterface(static_cast<ISingleColor*>(field), &sink), S_OK);
  sink->GetObserverID(&fieldId);
  single.source = fieldId;
  QMimeData fromField;
  drag::writeDragRecord(&fromField, drag::kSingleColor, single);
  ASSERT_TRUE(view->browser()->enterDrag(&fromField, field));
  // take() empties only the event texts; the two entries from the first drop would otherwise still
  // be counted below.
  dropped.clear();
  view->browser()->dropFrom(&fromField, field);
  // The field was given the colour's name before its book, while the event text puts the book
  // first.
  EXPECT_EQ(take(), QStringList{"DropColor Sea:Teal"});
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_FLOAT_EQ(dropped[0].x, 20.0f);
  EXPECT_FLOAT_EQ(dropped[0].z, 30.0f);
  EXPECT_EQ(dropped[0].properties, 7);
  EXPECT_EQ(dropped[0].inMonitorGamut, 0);
}

TEST_F(DragTest, OwnForeignAndUnregisteredDropsAreRefused) {
  QMimeData own;
  drag::writeDragRecord(&own, drag::kColorBookItem, view->browser()->dragRecord(2));
  EXPECT_FALSE(view->browser()->enterDrag(&own, view->browser())) << "a block dropped back onto its view";
  // Called although the enter was refused: dropFrom has to refuse by itself too, which the empty
  // event list at the end confirms.
  view->browser()->dropFrom(&own, view->browser());
  // Qt reports a null source widget when a drag comes from another application.
  EXPECT_FALSE(view->browser()->enterDrag(&own, nullptr)) << "from another process";
  QMimeData shortOne;
  // Far too short for a record: ColorEntry alone has a field at offset 448.
  shortOne.setData(drag::mimeType(drag::kColorSetItem), QByteArray(100, 'x'));
  QWidget other;
  EXPECT_FALSE(view->browser()->enterDrag(&shortOne, &other));
  view->SetDropFeature(0);
  QMimeData set;
  // A complete record from another widget, so the switched-off drop feature is the only reason
  // left for refusing it.
  drag::writeDragRecord(&set, drag::kColorSetItem, entry("A", "B", 50, 0, 0));
  EXPECT_FALSE(view->browser()->enterDrag(&set, &other));
  view->browser()->dropFrom(&set, &other);
  EXPECT_TRUE(take().isEmpty());
  EXPECT_FALSE(view->browser()->acceptDrops());
}

}  // namespace
}  // namespace tessaly_drag_test
}  // namespace veyra::controls::colour_blocks::test
