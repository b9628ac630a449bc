// The colour rules of the single colour field: what each setter makes of the type, the
// names and the events, shading mode, the drawing-failure report, and the colour picker
// round trip with a fake picker.
#include <QMenu>
#include <QTimer>

#include "single_color_fixture.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::huemark::test {
namespace single_color_rules_test {
namespace {

using Rules = FieldTest;

// Each case starts from white and a drained event list, so the type read afterwards and any event
// caught belong to the setter under test.
TEST_F(Rules, EachSetterSetsTheTypeAsItsRuleSaysAndFiresNothing) {
  show();
  struct Case {
    const char* what;
    std::function<HRESULT()> set;
    _ESCColorType type;
  };
  // The set name is matched with its case: "Clipboard" makes a plain colour value, while
  // "clipboard" counts as an ordinary set and gives SCColorType_ColorSetValue.
  const std::vector<Case> cases = {
      {"color", [&] { return field->put_color(0x00336699); }, SCColorType_ColorValue},
      {"xyz", [&] { return field->SetColorXYZ(20.0, 21.0, 22.0); }, SCColorType_ColorValue},
      {"named", [&] { return field->SetColorXYZWithName(30.0, 31.0, 32.0, "Red 1", "Book", 5); },
       SCColorType_ColorSetValue},
      {"clipboard", [&] { return field->SetColorXYZWithName(30.0, 31.0, 32.0, "Red 1", "Clipboard", 5); },
       SCColorType_ColorValue},
      {"clipboard case", [&] { return field->SetColorXYZWithName(30.0, 31.0, 32.0, "Red 1", "clipboard", 5); },
       SCColorType_ColorSetValue},
      {"key", [&] { return field->SetColorKey(0, 0, 0, _SingleColorKey{}); }, SCColorType_ColorSetValue},
  };
  for (const Case& c : cases) {
    field->put_color(0x00FFFFFF);
    take();
    EXPECT_EQ(c.set(), S_OK) << c.what;
    _ESCColorType type{};
    field->get_ColorType(&type);
    EXPECT_EQ(type, c.type) << c.what;
    EXPECT_TRUE(take().isEmpty()) << c.what;
  }
  // Lab and RGB keep the type the field had.
  field->SetColorKey(0, 0, 0, _SingleColorKey{});
  // The type is SCColorType_ColorSetValue when these two setters run, so finding it unchanged at
  // the end shows that neither of them writes it.
  field->SetColorLab(50, 10, 10);
  field->SetColorRGB(0x00112233);
  _ESCColorType type{};
  field->get_ColorType(&type);
  EXPECT_EQ(type, SCColorType_ColorSetValue);
  unsigned long bgr = 0, rgb = 0;
  field->get_color(&bgr);
  field->GetColorRGB(&rgb);
  // The two getters give the same colour in opposite byte orders: red 11, green 22, blue 33 set as
  // 0x00112233 reads back from get_color as 0x00332211, with red in the low byte.
  EXPECT_EQ(bgr, 0x00332211u);
  EXPECT_EQ(rgb, 0x00112233u);
}

// Only the two names are dropped; the properties number stays. The second set passes 6 instead of
// 5 and another spelling of the set name, which is then kept with its colour name.
TEST_F(Rules, NamesFromAClipboardSetAreDroppedAndOthersKept) {
  _SingleColorName n;
  double x = 0, y = 0, z = 0;
  field->SetColorXYZWithName(30, 31, 32, "Red 1", "Clipboard", 5);
  field->GetColorXYZWithName(&x, &y, &z, &n);
  EXPECT_TRUE(n.bstrColorName.isEmpty() && n.bstrColorSetName.isEmpty());
  EXPECT_EQ(n.lngProperties, 5);
  field->SetColorXYZWithName(30, 31, 32, "Red 1", "clipboard", 6);
  field->GetColorXYZWithName(&x, &y, &z, &n);
  EXPECT_EQ(n.bstrColorName, "Red 1");
  EXPECT_EQ(n.bstrColorSetName, "clipboard");
  EXPECT_FLOAT_EQ(float(y), 31.0f);
}

// The cases share one field and run in order. All and None leave the type alone, so the density
// type they expect is the one the first case set; moving the ColorValue case ahead of them would
// change their result.
TEST_F(Rules, ThePermissionSetsTheTypeOfDensityAndColourValuesOnly) {
  const std::pair<_ESCColorTypePermission, _ESCColorType> cases[] = {
      {SCColorTypePermission_DensityValueColorItem, SCColorType_DensityValue},
      {SCColorTypePermission_All, SCColorType_DensityValue},
      {SCColorTypePermission_None, SCColorType_DensityValue},
      {SCColorTypePermission_ColorValue, SCColorType_ColorValue},
      {SCColorTypePermission_DensityValue, SCColorType_DensityValue},
  };
  for (const auto& [permission, expected] : cases) {
    field->put_ColorTypePermission(permission);
    _ESCColorType type{};
    field->get_ColorType(&type);
    EXPECT_EQ(type, expected) << permission;
  }
}

TEST_F(Rules, ShadesHideTheColourUntilTheNextColourSetter) {
  // Three floats make one shade, so the count passed is 5 for an array of 15.
  const float shades[15] = {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40, 50, 50, 50};
  ASSERT_EQ(field->SetShades(5, shades), S_OK);
  unsigned long c = 0;
  double x, y, z;
  EXPECT_EQ(field->get_color(&c), E_FAIL);
  EXPECT_EQ(field->GetColorXYZ(&x, &y, &z), E_FAIL);
  EXPECT_EQ(field->GetColorLab(&x, &y, &z), E_FAIL);
  // The getters refuse by their result alone: a host that looks only at the error record sees
  // nothing.
  EXPECT_EQ(lastError(field->identity()), 0) << "no record for the shading refusal";
  // The picker's view of the field in shading mode is the colour kept from before.
  float fx = 0, fy = 0, fz = 0;
  QString n, s;
  long p = 0;
  // The cast selects the picker's overload, which takes floats, two names and the properties.
  // Unlike the field's own getter it answers S_OK while shades are shown.
  EXPECT_EQ(static_cast<IColorPickTarget*>(field)->GetColorXYZ(&fx, &fy, &fz, &n, &s, &p), S_OK);
  EXPECT_FLOAT_EQ(fy, field->xyz()[1]);
  EXPECT_EQ(field->put_color(0x00102030), S_OK);
  EXPECT_FALSE(field->shading());
  EXPECT_EQ(field->get_color(&c), S_OK);
  EXPECT_EQ(c, 0x00102030u);
}

// A count of zero or less gives E_INVALIDARG, a missing array with a good count E_POINTER. The
// readable colour at the end proves that no refused call switched to shading, since get_color
// would then fail.
TEST_F(Rules, ShadesWithoutAnyOrWithoutAnArrayAreRefusedAndTheStateKept) {
  const float one[3] = {10, 10, 10};
  EXPECT_EQ(field->SetShades(0, one), E_INVALIDARG);
  EXPECT_EQ(field->SetShades(-3, one), E_INVALIDARG);
  EXPECT_EQ(field->SetShades(3, nullptr), E_POINTER);
  EXPECT_FALSE(field->shading());
  unsigned long c = 0;
  EXPECT_EQ(field->get_color(&c), S_OK);
}

TEST_F(Rules, BackgroundFlagNeedsItsStyleBitAndADesign) {
  field->put_color(0x00445566);
  // The style bit is given here but no design, so put_BGColor answers S_OK and the flag still
  // reads 0. A host has to read the flag back to learn whether it took.
  field->put_Style(SCStyle_Default | SCStyle_BGColor);
  EXPECT_EQ(field->put_BGColor(1), S_OK);
  // Starting from 7 shows that the 0 was written by the getter and was not simply left there.
  long flag = 7;
  field->get_BGColor(&flag);
  EXPECT_EQ(flag, 0);
  unsigned long c = 0;
  field->get_color(&c);
  EXPECT_EQ(c, 0x00445566u);
}

// The steps build on each other. An event is due when the colour differs, when the new or the old
// colour has a name, or when send always is on; each step leaves just one of these true.
TEST_F(Rules, PickerColoursFireByTheChangeAndNameRule) {
  IColorPickTarget* target = field;
  const auto xyz = field->xyz();
  target->SetColorXYZ(xyz[0], xyz[1], xyz[2], {}, {}, 0);
  EXPECT_TRUE(take().isEmpty()) << "same colour, no names, send always off";
  target->SetColorXYZ(xyz[0], xyz[1], xyz[2], "Blue", "Book", 0);
  EXPECT_EQ(take().size(), 1) << "a name";
  // This depends on the "Blue" set just before. It also leaves the field without a name, so the
  // next event can only come from the send-always flag.
  target->SetColorXYZ(xyz[0], xyz[1], xyz[2], {}, {}, 0);
  EXPECT_EQ(take().size(), 1) << "the old colour had a name";
  field->put_SendAlwaysColorChangedEvent(1);
  target->SetColorXYZ(xyz[0], xyz[1], xyz[2], {}, {}, 0);
  EXPECT_EQ(take().size(), 1) << "send always";
  field->put_SendAlwaysColorChangedEvent(0);
  target->SetColor(0x00000000);
  EXPECT_EQ(take(), QStringList{"a changed 000000"});
  target->SetColor(0x00000000);
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(Rules, AFailedPaintIsReportedOnceByTheNextChange) {
  show();
  failPensForTests(1);
  // repaint() paints at once, inside the call, so the failure happens while pens are still made to
  // fail. update() would only queue the paint, and it would run after the switch is back to 0.
  field->repaint();
  failPensForTests(0);
  // The E_FAIL belongs to the earlier paint and not to this text, which is stored before the
  // failure is reported. Reporting uses the failure up, so the next put_Text returns S_OK.
  EXPECT_EQ(field->put_Text("after"), E_FAIL);
  EXPECT_EQ(lastError(field->identity()), CVeyraException::Unexpected);
  QString text;
  field->get_Text(&text);
  EXPECT_EQ(text, "after") << "the value is stored all the same";
  EXPECT_EQ(field->put_Text("again"), S_OK);
}

TEST_F(Rules, TheFocusMarkTakesAndGivesUpThePickTarget) {
  const auto picker = publishPicker();
  show();
  // The point (6, 6) lies in the focus mark and (50, 12) outside it. A click in the mark toggles
  // the pick target, and the click event comes before the two focus events.
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, 6));
  settle();
  EXPECT_TRUE(picker->target);
  EXPECT_EQ(take(), (QStringList{"a lclick ffffff", "a colourfocus 1", "a focus 1"}));
  long focus = 0;
  field->get_Focus(&focus);
  EXPECT_EQ(focus, 1);
  EXPECT_FLOAT_EQ(picker->y, field->xyz()[1]) << "the picker was handed the colour";
  EXPECT_EQ(picker->shown, 0) << "a click in the mark opens no picker";
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, 6));
  settle();
  EXPECT_FALSE(picker->target);
  EXPECT_EQ(take(), (QStringList{"a lclick ffffff", "a colourfocus 0", "a focus 0"}));
  // Outside the mark a click is only a click.
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(50, 12));
  settle();
  EXPECT_FALSE(picker->target);
  EXPECT_EQ(take(), QStringList{"a lclick ffffff"});
}

TEST_F(Rules, ADoubleClickShowsThePickerWithTheFieldAsItsTarget) {
  const auto picker = publishPicker();
  show();
  field->SetColorXYZWithName(30, 31, 32, "Moss", "Greens", 3);
  QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(50, 12));
  settle();
  // The order counts: the window is shown first, then the field becomes the target, and only then
  // is its colour handed over.
  EXPECT_EQ(picker->calls, (QStringList{"ShowWindow 1", "SetPickTarget", "SetColorXYZ"}));
  EXPECT_EQ(picker->name, "Moss");
  EXPECT_EQ(picker->properties, 3);
  long colourFocus = 0;
  field->get_ColorFocus(&colourFocus);
  EXPECT_EQ(colourFocus, 1);
  // A colour set on the field now goes on to the picker.
  field->SetColorXYZ(40, 41, 42);
  EXPECT_FLOAT_EQ(picker->z, 42.0f);
}

TEST_F(Rules, WithoutAPickerTheFocusMarkDoesNothing) {
  show();
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, 6));
  QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(50, 12));
  settle();
  // Both start at 1 so that the zeros checked below must come from the getters.
  long colourFocus = 1, focus = 1;
  field->get_ColorFocus(&colourFocus);
  field->get_Focus(&focus);
  EXPECT_EQ(colourFocus, 0);
  EXPECT_EQ(focus, 0);
}

TEST_F(Rules, PickerFocusNeedsTheColourFocusBit) {
  IColorPickTarget* target = field;
  field->put_Style(SCStyle_Default & ~SCStyle_ColorFocus);
  // S_FALSE is a success code, so a caller testing only for failure would miss that the focus was
  // not taken. The empty event list confirms it.
  EXPECT_EQ(target->SetColorPickerFocus(1), S_FALSE);
  EXPECT_TRUE(take().isEmpty());
  field->put_Style(SCStyle_Default);
  EXPECT_EQ(target->SetColorPickerFocus(1), S_OK);
  EXPECT_EQ(target->SetColorPickerFocus(0), S_OK);
  EXPECT_EQ(take(), (QStringList{"a colourfocus 1", "a colourfocus 0"}));
}

TEST_F(Rules, TheClipboardCommandAddsTheColourOrTellsError17) {
  show();
  ShownErrors shown;
  QAction* add = field->contextMenu()->actions().value(0);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->data().toInt(), kClipboardCommand);
  add->trigger();
  // No clipboard is set yet at the first trigger, so the command shows error 17 and adds nothing;
  // the count of two below covers only the later triggers.
  EXPECT_EQ(ShownErrors::numbers(), std::vector<int>{17});
  auto clipboard = makeComObject<veyra::test::FakeColorClipboard>();
  DllSetColorClipboard(clipboard.Get());
  field->SetColorXYZWithName(30, 31, 32, "Moss", "Greens", 3);
  add->trigger();
  field->SetColorXYZWithName(30, 31, 32, "Plain", "", 0);
  add->trigger();
  // An assertion that stops the test, because the lines after it index both entries.
  ASSERT_EQ(clipboard->added.size(), 2u);
  EXPECT_EQ(clipboard->added[0].bstrColorName, "Moss");
  EXPECT_EQ(clipboard->added[0].eType, ColorSetType_Book);
  EXPECT_DOUBLE_EQ(clipboard->added[0].dblY, 31.0);
  EXPECT_EQ(clipboard->added[0].lngProperties, 3);
  EXPECT_EQ(clipboard->added[1].eType, ColorSetType_Card) << "no set name";
}

TEST_F(Rules, TheRightButtonTellsItsClickBeforeTheMenu) {
  show();
  QStringList seen;
  // The events are copied at the moment the menu is about to appear, which fixes the order. The
  // zero timer then closes the menu from its own event loop; without it the menu would stay open
  // and hold up the test.
  QObject::connect(field->contextMenu(), &QMenu::aboutToShow, [&] {
    seen = events;
    QTimer::singleShot(0, field->contextMenu(), &QMenu::close);
  });
  QTest::mouseClick(field, Qt::RightButton, {}, QPoint(50, 12));
  EXPECT_EQ(seen, QStringList{"a rclick ffffff"});
}

TEST_F(Rules, DeleteSetsTheBackgroundOnlyWithItsBitAndNotFromTheKeypad) {
  show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_TRUE(take().isEmpty());
  field->put_Style(SCStyle_Default | SCStyle_BGColor);
  // The Del key of the number pad arrives as the same Key_Delete and differs only in this
  // modifier. The style bit is already on here, so the modifier alone is what stops the event.
  QTest::keyClick(field, Qt::Key_Delete, Qt::KeypadModifier);
  EXPECT_TRUE(take().isEmpty());
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(take(), QStringList{"a deleted"});
}

}  // namespace
}  // namespace single_color_rules_test
}  // namespace veyra::controls::huemark::test
