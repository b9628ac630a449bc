// The output detail page over a real design and the real substitute devices: what a load
// shows, the repeat geometry as the user types it, the position clamps and the mesh entry.
#include <QLineEdit>

#include "output_detail_fixture.h"
#include "ui/controls/speed_field/velmora_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/fields/drop_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace output_detail_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;

namespace {

TEST_F(OutputDetailTest, ALoadShowsTheScreensSetOfThatTypeAndLeavesItsStoredTypeAlone) {
  Stored finite;
  finite.type = TypeOfOutputDevice_NoneEndless;
  // Differs from the endless set in circumference, repeat height, Y and height, so a value taken
  // from the wrong set cannot pass unnoticed.
  finite.circumference = 800, finite.repeatHeight = 50, finite.y = 30, finite.height = 200;
  store(finite);
  Stored endless;
  // Neither value can stay on an endless screen: 330 mm does not divide 640 mm, and the Y of 25
  // has no meaning around a closed circumference. The load has to correct both.
  endless.repeatHeight = 330, endless.y = 25;
  store(endless);
  // Storing the endless set left endless as the current type. Putting it back to finite makes the
  // page load a type that is not the stored one.
  ASSERT_EQ(info->SetTypeOfDevice(kScreen, TypeOfOutputDevice_NoneEndless), S_OK);

  open(TypeOfOutputDevice_Endless);
  EXPECT_EQ(storedType(), TypeOfOutputDevice_NoneEndless);
  EXPECT_EQ(page->deviceType(), TypeOfOutputDevice_Endless);
  EXPECT_DOUBLE_EQ(page->circumferenceValue(), 640);
  EXPECT_EQ(page->edit(265)->GetValue(), 2);  // 640 / 330 + 0.5 → 2 repeats of 320 mm
  EXPECT_DOUBLE_EQ(mm(223), 320);
  EXPECT_DOUBLE_EQ(mm(13058), 0);  // no Y around an endless screen
  EXPECT_DOUBLE_EQ(page->dimension(13058)->maxMm(), 0);
  EXPECT_FALSE(page->edit(265)->isHidden());
  EXPECT_EQ(page->combo(243)->GetCurSel(), int(ScreenType_Lack));
  EXPECT_EQ(page->combo(221)->currentText(), QStringLiteral("155"));

  // The second argument asks for the values of the new type to be loaded, the third for the
  // observers to be told. Here the stored finite set must appear while nobody is informed.
  page->SetDeviceType(TypeOfOutputDevice_NoneEndless, true, false);
  EXPECT_EQ(storedType(), TypeOfOutputDevice_NoneEndless);
  EXPECT_DOUBLE_EQ(page->circumferenceValue(), 800);
  EXPECT_DOUBLE_EQ(mm(13058), 30);  // within 0 … 800 − 200
  EXPECT_DOUBLE_EQ(page->dimension(13058)->maxMm(), 600);
  EXPECT_DOUBLE_EQ(mm(223), 50);
  EXPECT_TRUE(page->edit(265)->isHidden());
  EXPECT_TRUE(page->proportionBox()->isChecked());  // 100 × 50 is the design's own
  EXPECT_EQ(observable->changes(), 0);              // a reload without the notify flag tells nobody
}

// One typed repeat and what should come of it. The design height sets the ratio to be kept, 2:1
// for 50 mm and 1:1 for 100 mm, and 0 repeats means that the number is not checked, as for a
// finite device.
struct RepeatCase {
  const char* what;
  _ETypeOfOutputDevice type;
  double circumference, designHeight;  // mm; the design is 100 mm wide
  bool proportional;
  int field;  // 222 or 223
  double typed;
  int repeats;
  double width, height;
};

TEST_F(OutputDetailTest, TypedRepeatsFitTheCircumferenceAndKeepTheProportions) {
  // The repeat count is the circumference divided by the typed height, plus 0.5, cut to a whole
  // number and at least 1. For 300 that is 2.63, so 2 repeats of 320 mm; for 2000 it is 0.82, so 1
  // repeat of 640 mm. In the last case a width of 250 asks for a height of 250, 600 / 250 + 0.5
  // gives 2 repeats, the height becomes 300 and the width follows to 300.
  const RepeatCase cases[] = {
      {"330 into 640", TypeOfOutputDevice_Endless, 640, 50, false, 223, 330, 2, 100, 320},
      {"300 into 640", TypeOfOutputDevice_Endless, 640, 50, false, 223, 300, 2, 100, 320},
      {"over twice the circumference", TypeOfOutputDevice_Endless, 640, 50, false, 223, 2000, 1, 100, 640},
      {"proportional finite", TypeOfOutputDevice_NoneEndless, 640, 50, true, 222, 300, 0, 300, 150},
      {"proportional endless", TypeOfOutputDevice_Endless, 600, 100, true, 222, 250, 2, 300, 300},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one design, so its height is set anew before the page opens and compares the
    // repeat with it.
    ASSERT_EQ(raw->SetSizemmCalcDrop(100, c.designHeight, 0), S_OK);
    Stored v;
    v.type = c.type;
    v.circumference = c.circumference;
    // The box is ticked on loading when the repeat has the design's ratio. Half the circumference,
    // 320 mm against a width of 100, is far from 2:1 and so leaves it off; the assertion below
    // makes sure of this before anything is typed.
    v.repeatWidth = 100, v.repeatHeight = c.proportional ? c.designHeight : c.circumference / 2;
    v.height = 100;
    store(v);
    open(c.type);
    ASSERT_EQ(page->proportionBox()->isChecked(), c.proportional);
    type(page->dimension(c.field), c.typed);
    if (c.repeats) {
      EXPECT_EQ(page->edit(265)->GetValue(), c.repeats);
    }
    EXPECT_DOUBLE_EQ(mm(222), c.width);
    EXPECT_DOUBLE_EQ(mm(223), c.height);
    EXPECT_GE(observable->changes(), 1);
    // The observable outlives the page of this case. Without clearing, an earlier notification
    // would satisfy the check of the next case.
    observable->told.clear();
  }
}

TEST_F(OutputDetailTest, PerCentOfTheDesignAndTheSideDropFollowTheRepeat) {
  Stored v;
  v.type = TypeOfOutputDevice_NoneEndless;
  v.repeatWidth = 100, v.repeatHeight = 50, v.height = 100;
  v.dropKind = DropKind_Side, v.drop = 10;
  store(v);
  // The design gets the same kind of drop and the same 10 mm as the stored repeat, so at 100 % the
  // two agree and the later scaling starts from a known point.
  ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
  ASSERT_EQ(raw->SetDropmm(10), S_OK);
  open(TypeOfOutputDevice_NoneEndless);
  EXPECT_DOUBLE_EQ(page->dropField()->GetDropmm(), 10);  // the load keeps the stored drop

  // setText() does not count as an entry by the user, so percentCommitted() is called to act on
  // it. From 200 % on one side the other side follows to 200 %, giving 200 × 100 mm for the 100 ×
  // 50 mm design.
  page->edit(218)->setText(QStringLiteral("200"));
  page->percentCommitted(218);
  EXPECT_DOUBLE_EQ(page->edit(227)->GetValueDb(), 200);
  EXPECT_DOUBLE_EQ(mm(222), 200);
  EXPECT_DOUBLE_EQ(mm(223), 100);
  EXPECT_DOUBLE_EQ(page->dropField()->GetDropmm(), 20);  // twice the height, twice the drop
}

TEST_F(OutputDetailTest, TheRepeatMatchesTheDesignWithinOneOutputPixel) {
  Stored v;
  v.type = TypeOfOutputDevice_NoneEndless;
  v.repeatWidth = 100, v.repeatHeight = 50;
  store(v);
  open(TypeOfOutputDevice_NoneEndless);
  // With the box on, a new width would pull the height along. It has to be off for the width alone
  // to drift from the design.
  page->proportionBox()->click();  // off: the sides are typed apart
  ASSERT_FALSE(page->proportionBox()->isChecked());
  QDoubleSpinBox* width = page->dimension(222)->editor();
  // Reads the property afresh at each call. A property that was never set reads as false, so a
  // field without a warning needs no special case.
  const auto warned = [&] { return width->property("warning").toBool(); };
  EXPECT_FALSE(warned());
  type(page->dimension(222), 100.1);  // one pixel at 10 a mm
  EXPECT_FALSE(warned());
  // 0.2 mm is two pixels at 10 a mm, one more than is allowed. The height is still exactly 50 mm,
  // yet both fields are marked, because the warning is about the repeat as a whole.
  type(page->dimension(222), 100.2);
  EXPECT_TRUE(warned());
  EXPECT_TRUE(page->dimension(223)->editor()->property("warning").toBool());
  EXPECT_EQ(width->palette().color(QPalette::Base), QColor(255, 255, 100));
}

TEST_F(OutputDetailTest, FocusAndMeshTextsAreKeptToWhatTheyMayBe) {
  store({});
  open(TypeOfOutputDevice_Endless);
  for (const auto& [typed, kept] : {std::pair{"7", "10"}, std::pair{"900", "500"}, std::pair{"120", "120"}}) {
    page->edit(250)->setText(QLatin1String(typed));
    // Text put into the focus field has no effect by itself; a committed change elsewhere makes
    // the page read and limit it. Adding 10 to the present width ensures a real change in each
    // round, as the same value again might be passed over.
    type(page->dimension(222), mm(222) + 10);
    EXPECT_EQ(page->edit(250)->text(), QLatin1String(kept)) << typed;
  }
  QLineEdit* mesh = page->combo(221)->lineEdit();
  // The text is cut at the first character that is not a digit, and the 5 behind it is dropped
  // too: 15a5 becomes 15 and not 155. The cursor ends up behind the last digit kept.
  mesh->setText(QStringLiteral("15a5"));
  page->meshTyped(mesh->text());
  EXPECT_EQ(mesh->text(), QStringLiteral("15"));
  EXPECT_EQ(mesh->cursorPosition(), 2);
  // Entries are matched as text and not as numbers. 0155 equals 155 in value but selects nothing,
  // and it stays in the field as typed.
  for (const auto& [text, entry] : {std::pair{"155", true}, std::pair{"0155", false}}) {
    mesh->setText(QLatin1String(text));
    page->commitMesh();
    EXPECT_EQ(page->combo(221)->currentIndex() >= 0, entry) << text;
    EXPECT_EQ(page->combo(221)->currentText(), QLatin1String(text));
  }
}

TEST_F(OutputDetailTest, TheSpeedRangeFollowsTheDrumAndTheCircumference) {
  Stored v;
  // The repeat height goes down with the circumference, so that the default 2 repeats still fill
  // it: 2 × 150 = 300 mm.
  v.circumference = 300, v.repeatHeight = 150;
  store(v);
  open(TypeOfOutputDevice_Endless);
  double lo = -1, hi = -1;
  page->speedField()->get_MinMps(&lo);
  page->speedField()->get_MaxMps(&hi);
  EXPECT_DOUBLE_EQ(lo, 0.0);
  EXPECT_DOUBLE_EQ(hi, 12.0);  // 300 mm × 2400 RPM / 60000, under the cut speed's 25 m/s
  // SetMM() is followed by the signal to act as an entry by the user. At 1200 mm the drum would
  // allow 1200 × 2400 / 60000 = 48 m/s, so now the 25 m/s of the cut speed is the limit. The two
  // limits meet at 625 mm.
  page->circumferenceControl()->SetMM(1200);
  page->circumferenceControl()->valueChanged().fire();
  page->speedField()->get_MaxMps(&hi);
  EXPECT_DOUBLE_EQ(hi, 25.0);
}

}  // namespace

namespace {

// Compares field by field with EXPECT, so one run reports all the differences and names the
// fields. The engraving depth gets a tolerance because the screen takes it as a float, which a
// double does not match to the last digit.
void expectSameRecord(const _SimpleBrevannicStruct& a, const _SimpleBrevannicStruct& b) {
  EXPECT_DOUBLE_EQ(a.dbRepeatWidth, b.dbRepeatWidth);
  EXPECT_DOUBLE_EQ(a.dbRepeatHeight, b.dbRepeatHeight);
  EXPECT_DOUBLE_EQ(a.dbDrop, b.dbDrop);
  EXPECT_DOUBLE_EQ(a.dbCircumference, b.dbCircumference);
  EXPECT_DOUBLE_EQ(a.dbWidth, b.dbWidth);
  EXPECT_DOUBLE_EQ(a.dbHeight, b.dbHeight);
  EXPECT_DOUBLE_EQ(a.dbStartX, b.dbStartX);
  EXPECT_DOUBLE_EQ(a.dbStartY, b.dbStartY);
  EXPECT_DOUBLE_EQ(a.dbSpeed, b.dbSpeed);
  EXPECT_DOUBLE_EQ(a.dbFocus, b.dbFocus);
  EXPECT_DOUBLE_EQ(a.dbPower, b.dbPower);
  EXPECT_DOUBLE_EQ(a.dbPulselength, b.dbPulselength);
  EXPECT_EQ(a.uiRepCircum, b.uiRepCircum);
  EXPECT_EQ(a.eOutputMode, b.eOutputMode);
  EXPECT_EQ(a.eEngravingMode, b.eEngravingMode);
  EXPECT_EQ(a.ePrintMediumMode, b.ePrintMediumMode);
  EXPECT_EQ(a.bstrPrintMaterial, b.bstrPrintMaterial);
  EXPECT_DOUBLE_EQ(a.dbThickness, b.dbThickness);
  EXPECT_DOUBLE_EQ(a.dbBeginAt, b.dbBeginAt);
  EXPECT_NEAR(a.dbEngravingDepth, b.dbEngravingDepth, 1e-6);
}

// Runs the whole round trip for both types: design to page, page to record, record back into the
// page and out again. Values were chosen to fit their type, since a load corrects those that do
// not.
TEST_F(OutputDetailTest, EachDeviceTypesStoredSetComesBackUnchanged) {
  Stored finite;
  finite.type = TypeOfOutputDevice_NoneEndless;
  finite.circumference = 800, finite.repeatWidth = 100, finite.repeatHeight = 50, finite.repeats = 1;
  finite.width = 300, finite.height = 200, finite.x = 5, finite.y = 30, finite.begin = 12.5;
  finite.speed = 7.5, finite.focus = 120, finite.power = 45, finite.outputMode = OutputMode_Zylindrisch;
  Stored endless;
  endless.begin = 20, endless.dropKind = DropKind_Side, endless.drop = 32;
  for (const Stored& v : {finite, endless}) {
    SCOPED_TRACE(int(v.type));
    store(v);
    const _ETypeOfOutputDevice other =
        v.type == TypeOfOutputDevice_Endless ? TypeOfOutputDevice_NoneEndless : TypeOfOutputDevice_Endless;
    // The stored type is set to the opposite one, so the page must follow the type it was opened
    // with and leave the stored one as it is.
    ASSERT_EQ(info->SetTypeOfDevice(kScreen, other), S_OK);
    open(v.type);
    EXPECT_EQ(storedType(), other);
    _SimpleBrevannicStruct loaded;
    page->collect(loaded);
    // Starts as a copy of what was loaded, and the fields under test are then overwritten with the
    // stored values. A field not overwritten is compared with itself, so a new field of the record
    // needs a line here to be covered.
    _SimpleBrevannicStruct expected = loaded;
    expected.dbRepeatWidth = v.repeatWidth, expected.dbRepeatHeight = v.repeatHeight, expected.dbDrop = v.drop;
    expected.dbCircumference = v.circumference, expected.dbWidth = v.width, expected.dbHeight = v.height;
    expected.dbStartX = v.x, expected.dbStartY = v.y, expected.dbSpeed = v.speed, expected.dbFocus = v.focus;
    expected.dbPower = v.power, expected.eOutputMode = v.outputMode, expected.dbBeginAt = v.begin;
    expected.ePrintMediumMode = v.medium, expected.eEngravingMode = v.engraving;
    // Pulse length and repeat count are expected for endless screens alone; store() writes no
    // pulse length for a finite device.
    if (v.type == TypeOfOutputDevice_Endless) expected.dbPulselength = v.pulse, expected.uiRepCircum = v.repeats;
    expectSameRecord(loaded, expected);

    // Taken just before the push, because the observable is shared by both rounds and an absolute
    // count would depend on the first.
    const int told = observable->changes();
    page->SetFromStruct(loaded, loaded.dbStartX, loaded.dbStartY, 0, 0);
    EXPECT_EQ(observable->changes(), told);  // a pushed record informs nobody
    _SimpleBrevannicStruct again;
    page->collect(again);
    expectSameRecord(again, loaded);
  }
}

TEST_F(OutputDetailTest, TheCircumferencesOfTheSettingsAreOfferedWithinTheRepeatRange) {
  // The presets are reached through another interface of the settings object that SetUp obtained.
  // They are written before the page opens and reads its values.
  const ComPtr<IEndlessOutputParamReg> presets = settings.As<IEndlessOutputParamReg>();
  ASSERT_TRUE(presets);
  ASSERT_EQ(presets->SetNrOfDefaultScreenCircum(3), S_OK);
  // The third circumference lies beyond what the repeat range allows, so the menu should leave it
  // out and offer two entries.
  const int defaults[] = {640, 820, 3000};
  for (unsigned short i = 0; i < 3; ++i) ASSERT_EQ(presets->SetDefaultScreenCircumByNr(i, defaults[i]), S_OK);
  store({});
  open(TypeOfOutputDevice_Endless);
  QStringList offered;
  for (QAction* a : page->circumferenceControl()->menu()->actions())
    if (!a->isSeparator()) offered << a->text();
  ASSERT_EQ(offered.size(), 2) << offered.join(u' ').toStdString();
  EXPECT_TRUE(offered[0].startsWith(QStringLiteral("640")));
  EXPECT_TRUE(offered[1].startsWith(QStringLiteral("820")));
  // Entries count from 0, so 1 picks 820. The 2 repeats are kept and the height becomes 820 / 2 =
  // 410 mm, the other way round from typing a height, where the number of repeats gives way.
  page->circumferenceControl()->chooseEntry(1);
  EXPECT_DOUBLE_EQ(page->circumferenceValue(), 820);
  EXPECT_EQ(page->edit(265)->GetValue(), 2);  // the repeats stay, the height follows
  EXPECT_DOUBLE_EQ(mm(223), 410);
}

TEST_F(OutputDetailTest, WithTheRepeatGroupOffNothingFollowsTheMedium) {
  store({});
  open(TypeOfOutputDevice_Endless);
  page->EnableGroups(false, true, true, enable::All);
  EXPECT_FALSE(page->dimension(222)->editor()->isEnabled());
  // Setting the selection from code needs Refresh() to bring the controls up to date. Even then
  // the screen type list stays and the material list stays hidden, as the repeat group is off.
  page->combo(242)->SetCurSel(PrintMedium_Sleeve);
  page->Refresh();
  EXPECT_FALSE(page->combo(243)->isHidden());  // still the screen's controls
  EXPECT_TRUE(page->combo(266)->isHidden());
  // Switching the group on is enough to apply the medium chosen in the meantime. No further
  // Refresh() is needed for the sleeve's material list to replace the screen type.
  page->EnableGroups(true, true, true, enable::All);
  EXPECT_TRUE(page->combo(243)->isHidden());
  EXPECT_FALSE(page->combo(266)->isHidden());
}

}  // namespace

}  // namespace output_detail_test
