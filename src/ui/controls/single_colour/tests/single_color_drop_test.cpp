// The single colour field as a drop target: which drags it takes by format, permission,
// style and design, what a drop of each format makes of the colour, and the refusals of a
// foreign or short payload; with payloads built as the offering components write them and a
// second field as the drag's source.
#include <QMimeData>

#include "framework/interfaces/pattern.h"
#include "single_color_fixture.h"

namespace veyra::controls::huemark::test {
namespace single_color_drop_test {
namespace {

using namespace veyra::drag;

// Builds a book or set entry around one number: the default y of 40 gives XYZ 39, 40, 41. The
// properties value 9 is there to be found again after the drop.
std::unique_ptr<QMimeData> entry(const char* format, const QString& name, const QString& book, float y = 40) {
  ColorEntryRecord e;
  writeText(e.colourName, name);
  writeText(e.bookName, book);
  e.x = y - 1, e.y = y, e.z = y + 1;
  e.properties = 9;
  auto data = std::make_unique<QMimeData>();
  // Both sides are plain character pointers, so pass the format constant itself and not a copy of
  // its text. A book item carries the same entry wrapped in a larger record.
  if (format == kColorBookItem) {
    ColorBookItemRecord b;
    b.entry = e;
    writeDragRecord(data.get(), format, b);
  } else {
    writeDragRecord(data.get(), format, e);
  }
  return data;
}

// One record shape serves the colour, screen and background screen items; only the format differs.
// The numbers are all distinct, so two fields mixed up on the way into the key would show.
std::unique_ptr<QMimeData> item(const char* format, std::uint64_t design, std::int32_t package = 0) {
  ScreenItemRecord r;
  r.kind = ItemKind_Color;
  r.modelNumber = 3;
  r.packageNumber = package;
  // Used as a plain identity number, and the tests pass values such as 1234 that belong to no
  // design.
  r.design = design;
  r.screenNumber = 2;
  r.shadeNumber = 7;
  r.shadeCount = 40;
  r.x = 30, r.y = 31, r.z = 32;
  auto data = std::make_unique<QMimeData>();
  writeDragRecord(data.get(), format, r);
  return data;
}

// Screen 0 stands for the background, as the drop action test shows; other numbers are ordinary
// screens. Shade 5 of 12 ends up as the key's two densities.
std::unique_ptr<QMimeData> special(std::int16_t screen) {
  SpecialScreenRecord r;
  r.screenNumber = screen;
  r.shadeCount = 12;
  r.shadeNumber = 5;
  r.x = 50, r.y = 51, r.z = 52;
  auto data = std::make_unique<QMimeData>();
  writeDragRecord(data.get(), kSpecialScreen, r);
  return data;
}

class Drops : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    other = makeField(&host, &events, QStringLiteral("b"), QRect(10, 50, 104, 24));
    ASSERT_NE(other, nullptr);
    other->put_color(0x00204060);
    // Both fields write into the same log, so anything fired while the second one was set up is
    // thrown away here.
    take();
  }
  // The record gets the colour, the XYZ and the source's identity, but no kind, name or key. Those
  // still arrive in a drop from the other field, so they must come from the source itself, which
  // therefore has to be alive at the drop.
  std::unique_ptr<QMimeData> singleFrom(CSingleColorCtrl* c) {
    SingleColorRecord r;
    unsigned long colour = 0;
    c->get_color(&colour);
    r.colour = colour;
    r.x = c->xyz()[0], r.y = c->xyz()[1], r.z = c->xyz()[2];
    r.source = c->observerId();
    auto data = std::make_unique<QMimeData>();
    writeDragRecord(data.get(), kSingleColor, r);
    return data;
  }
  // Enter and drop, as a drag from source would; whether it was taken.
  bool drop(const QMimeData* data, const QObject* source) {
    // A refused drag is never dropped, so after false the field's colour is as before. The payload
    // must live through both calls; a temporary in the caller's argument does, as it lasts until
    // the whole expression ends.
    if (!field->enterDrag(data, source)) return false;
    field->dropFrom(data, source);
    return true;
  }
  _ESCColorType type() {
    _ESCColorType t{};
    field->get_ColorType(&t);
    return t;
  }
  _SingleColorName names() {
    double x, y, z;
    _SingleColorName n;
    field->GetColorXYZWithName(&x, &y, &z, &n);
    return n;
  }

  CSingleColorCtrl* other = nullptr;
  // Never shown. It is a source that is present but is no colour field, which tells a drag from
  // within the program apart from one without a source.
  QWidget list;  // the source of list items
};

TEST_F(Drops, WhatIsTakenByFormatPermissionAndStyle) {
  struct Case {
    // More than a label: its first word also picks the source in the loop below.
    const char* what;
    _ESCColorTypePermission permission;
    unsigned long style;
    // A function, so that each payload is built only when its case runs.
    std::function<std::unique_ptr<QMimeData>()> data;
    bool taken;
  };
  // Clears the one bit and leaves the rest of the default style, so a refusal can only come from
  // it.
  const unsigned long noDrop = SCStyle_Default & ~SCStyle_DropTarget;
  const std::vector<Case> cases = {
      {"book entry", SCColorTypePermission_All, SCStyle_Default, [] { return entry(kColorBookItem, "A", "B"); }, true},
      {"set entry, density item permission", SCColorTypePermission_DensityValueColorItem, SCStyle_Default,
       [] { return entry(kColorSetItem, "A", "B"); }, true},
      {"single colour", SCColorTypePermission_All, SCStyle_Default, [&] { return singleFrom(other); }, true},
      {"single colour, colour permission", SCColorTypePermission_ColorValue, SCStyle_Default,
       [&] { return singleFrom(other); }, true},
      {"single colour without the drop bit", SCColorTypePermission_All, noDrop, [&] { return singleFrom(other); },
       false},
      {"single colour, density item permission", SCColorTypePermission_DensityValueColorItem, SCStyle_Default,
       [&] { return singleFrom(other); }, false},
      {"colour item without a design", SCColorTypePermission_DensityValueColorItem, SCStyle_Default,
       [] { return item(kColorItem, 1234); }, true},
      {"screen item, density item permission", SCColorTypePermission_DensityValueColorItem, SCStyle_Default,
       [] { return item(kScreenItem, 1234); }, false},
      {"screen item, colour permission", SCColorTypePermission_ColorValue, SCStyle_Default,
       [] { return item(kScreenItem, 1234); }, false},
      {"background screen item", SCColorTypePermission_DensityValue, SCStyle_Default,
       [] { return item(kBgScreenItem, 1234); }, true},
      {"special screen", SCColorTypePermission_DensityValue, SCStyle_Default, [] { return special(3); }, true},
      {"special screen, colour permission", SCColorTypePermission_ColorValue, SCStyle_Default,
       [] { return special(3); }, false},
  };
  // The cases only enter and never drop, so no case changes the colour that a later one starts
  // from.
  for (const Case& c : cases) {
    field->put_ColorTypePermission(c.permission);
    field->put_Style(c.style);
    const auto data = c.data();
    // True only for names that start with "single"; those come from the second field and all
    // others from the list. A new single colour case must keep that beginning.
    QObject* source = std::string(c.what).rfind("single", 0) == 0 ? static_cast<QObject*>(other) : &list;
    EXPECT_EQ(field->enterDrag(data.get(), source), c.taken) << c.what;
  }
}

TEST_F(Drops, AForeignOrShortPayloadIsRefused) {
  const auto data = entry(kColorSetItem, "A", "B");
  // The payload is a good one, so the missing source is the only ground for refusing it.
  EXPECT_FALSE(field->enterDrag(data.get(), nullptr)) << "another process: no source";
  QMimeData shortOne;
  // Right format and a present source, but too few bytes for the record, so the length alone
  // decides.
  shortOne.setData(mimeType(kColorSetItem), QByteArray(459, '\0'));
  EXPECT_FALSE(field->enterDrag(&shortOne, &list));
  QMimeData none;
  none.setData(mimeType(kNoItem), {});
  EXPECT_FALSE(field->enterDrag(&none, other));
  // Three refusals and three events: the entering is told whatever the verdict, so a listener
  // cannot read acceptance from it.
  EXPECT_EQ(take(), (QStringList{"a dragenter", "a dragenter", "a dragenter"})) << "told accepted or not";
}

// The refusal is remembered by the field and not worked out anew at each entering. Giving the
// permission back is therefore not enough; it takes put_Style or put_EnableControl to clear it.
TEST_F(Drops, ARefusalOfTheNonePermissionSticksUntilStyleOrEnable) {
  const auto data = entry(kColorSetItem, "A", "B");
  field->put_ColorTypePermission(SCColorTypePermission_None);
  EXPECT_FALSE(field->enterDrag(data.get(), &list));
  field->put_ColorTypePermission(SCColorTypePermission_All);
  EXPECT_FALSE(field->enterDrag(data.get(), &list));
  field->put_Style(SCStyle_Default);
  EXPECT_TRUE(field->enterDrag(data.get(), &list));
  field->put_ColorTypePermission(SCColorTypePermission_None);
  // Called only to leave the refusal behind, so its result is not looked at.
  field->enterDrag(data.get(), &list);
  field->put_ColorTypePermission(SCColorTypePermission_All);
  // The field was enabled all along, so it is the call and not a change of state that clears the
  // refusal.
  field->put_EnableControl(1, 0);
  EXPECT_TRUE(field->enterDrag(data.get(), &list));
}

TEST_F(Drops, EntriesBringTheirNamesUnlessFromTheClipboard) {
  EXPECT_TRUE(drop(entry(kColorSetItem, "Sky 12", "Blues").get(), &list));
  EXPECT_EQ(type(), SCColorType_ColorSetValue);
  EXPECT_EQ(names().bstrColorName, "Sky 12");
  EXPECT_EQ(names().bstrColorSetName, "Blues");
  EXPECT_EQ(names().lngProperties, 9);
  EXPECT_FLOAT_EQ(field->xyz()[1], 40.0f);
  // Kind, names and XYZ all change in this drop, yet the change is told once.
  EXPECT_EQ(take().filter("changed").size(), 1);
  // A book named "Clipboard" marks a bare colour: the field takes the value, drops the names of
  // the entry before and becomes a plain colour value.
  EXPECT_TRUE(drop(entry(kColorBookItem, "Sky 12", "Clipboard", 45).get(), &list));
  EXPECT_EQ(type(), SCColorType_ColorValue);
  EXPECT_TRUE(names().bstrColorName.isEmpty());
  // A name that fills its 50 units has no terminator: it is read to the field's end.
  const QString long60 = QString(60, QLatin1Char('n'));
  EXPECT_TRUE(drop(entry(kColorSetItem, long60, "Blues").get(), &list));
  // writeText keeps the last of the 50 units for the terminator, so 60 letters come back as 49.
  EXPECT_EQ(names().bstrColorName, QString(49, QLatin1Char('n')));
  ColorEntryRecord full;
  // Fills the units directly to get what writeText never leaves, a name without terminator. The
  // reader must stop after 50 units, or it would run on into the rest of the record.
  for (char16_t& u : full.colourName) u = u'm';
  QMimeData data;
  writeDragRecord(&data, kColorSetItem, full);
  EXPECT_TRUE(drop(&data, &list));
  EXPECT_EQ(names().bstrColorName, QString(50, QLatin1Char('m')));
}

// Follows the item's numbers into the key: screen 2, model 3 as the third number, shade 7 as the
// first density and shade count 40 as the second.
TEST_F(Drops, ItemsBecomeDensityValuesWithTheirKey) {
  EXPECT_TRUE(drop(item(kScreenItem, 777).get(), &list));
  EXPECT_EQ(type(), SCColorType_DensityValue);
  _SingleColorKey key;
  double x, y, z;
  field->GetColorKey(&x, &y, &z, &key);
  EXPECT_EQ(key.usPackageNr, 0);
  EXPECT_EQ(key.usScreenNr, 2);
  EXPECT_EQ(key.usThird, 3);
  EXPECT_EQ(key.usFirstDensity, 7);
  EXPECT_EQ(key.usSecondDensity, 40);
  EXPECT_EQ(key.ulObserverID, 777u) << "a screen item names its design";
  field->put_Text("unused");
  EXPECT_TRUE(drop(item(kBgScreenItem, 778).get(), &list));
  // A background screen item gives a plain colour value, where the screen item before it gave a
  // density value.
  EXPECT_EQ(type(), SCColorType_ColorValue);
  field->GetColorKey(&x, &y, &z, &key);
  // The item carried 778, so the 777 seen here is left over from the first drop.
  EXPECT_EQ(key.ulObserverID, 777u) << "other items keep the identity";
  EXPECT_TRUE(drop(special(0).get(), &list));
  field->GetColorKey(&x, &y, &z, &key);
  EXPECT_EQ(key.usFirstDensity, 5);
  EXPECT_EQ(key.usSecondDensity, 12);
  EXPECT_EQ(type(), SCColorType_DensityValue);
}

TEST_F(Drops, TheDropActionMovesOnlyWhileTheBackgroundIsNotShown) {
  field->put_Style(SCStyle_Default | SCStyle_BGColor);
  ASSERT_TRUE(field->enterDrag(special(3).get(), &list));
  EXPECT_EQ(field->dragAction(), Qt::MoveAction);
  // The payload dropped is not the one that entered, screen 0 in place of 3, so the field must go
  // by what it is handed at the drop.
  field->dropFrom(special(0).get(), &list);
  EXPECT_TRUE(field->enterDrag(special(0).get(), &list));
  EXPECT_EQ(field->dragAction(), Qt::CopyAction) << "screen 0 set the background flag";
  field->put_Style(SCStyle_Default);
  field->enterDrag(special(3).get(), &list);
  // Without the background style bit the action is a copy, even for an ordinary screen that would
  // otherwise be moved.
  EXPECT_EQ(field->dragAction(), Qt::CopyAction);
}

TEST_F(Drops, ASingleColourTakesTheSourcesKindAndASelfDropChangesNothing) {
  // Giving the second field a name and a set makes it a colour set value, which is the kind the
  // drop has to carry over.
  other->SetColorXYZWithName(10, 11, 12, "Moss", "Greens", 4);
  EXPECT_TRUE(drop(singleFrom(other).get(), other));
  EXPECT_EQ(type(), SCColorType_ColorSetValue);
  EXPECT_EQ(names().bstrColorName, "Moss");
  EXPECT_FLOAT_EQ(field->xyz()[1], 11.0f);
  _SingleColorKey key;
  key.usFirstDensity = 0xFFFE;  // -2 as the signed first number
  key.usSecondDensity = 9;
  other->SetColorKey(0, 0, 0, key);
  other->put_ColorTypePermission(SCColorTypePermission_DensityValue);  // a density value now
  // The payload is built afresh, because the second field has changed kind since the first one was
  // made.
  EXPECT_TRUE(drop(singleFrom(other).get(), other));
  EXPECT_EQ(type(), SCColorType_DensityValue);
  _SingleColorKey copied;
  double x, y, z;
  field->GetColorKey(&x, &y, &z, &copied);
  // Compares the whole key, so the 0xFFFE has to come through unaltered as well.
  EXPECT_EQ(copied, key);
  field->put_Text({});
  take();
  // Onto itself: accepted, nothing changes, nothing is told but the entering.
  const auto self = singleFrom(field);
  EXPECT_TRUE(field->enterDrag(self.get(), field));
  field->dropFrom(self.get(), field);
  EXPECT_EQ(take(), QStringList{"a dragenter"});
  // The density value taken in the drop before is still there, so dropping the field on itself has
  // not reset its kind.
  EXPECT_EQ(type(), SCColorType_DensityValue);
}

// Compares two pictures of the same field with only the shading text switched off between them.
// Any difference must be the text, so the test needs no reference picture and no knowledge of the
// font.
TEST_F(Drops, ADensityValueShowsItsNumbersAsText) {
  show();
  EXPECT_TRUE(drop(item(kColorItem, 5).get(), &list));
  const QImage before = field->grab().toImage();
  field->put_EnableShadingText(0);
  settle();
  EXPECT_NE(field->grab().toImage(), before) << "the text \"7/40\" was drawn";
}

}  // namespace
}  // namespace single_color_drop_test
}  // namespace veyra::controls::huemark::test
