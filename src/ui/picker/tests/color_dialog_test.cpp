// The colour dialog: which caller's colour reaches which field and the pick target, offline
// and online, the recent colours, the process-colour button's rules, and the hexagon charts
// with the HLS conversion worked out from its formula.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "cmyk_design_fake.h"
#include "picker_fixture.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/picker/color_dlg_pages.h"
#include "ui/picker/hexagon_chart.h"

namespace veyra::picker::test {
namespace color_dialog_test {
namespace {

Xyz fieldXyz(controls::huemark::CSingleColorCtrl* field) {
  double x = 0, y = 0, z = 0;
  field->GetColorXYZ(&x, &y, &z);
  // Narrowed to float so that the result can be compared exactly with the dialog's own Xyz values.
  return {float(x), float(y), float(z)};
}

class DialogTest : public PickerTest {
 public:
  // The target is attached and the window opened before the record is emptied, so each test counts
  // only what it causes itself.
  void SetUp() override {
    PickerTest::SetUp();
    target = makeComObject<RecordingTarget>();
    picker->SetPickTarget(target.Get());
    picker->ShowWindow(1);
    target->take();
  }
  // Buttons are found by object name, which is the control id in decimal.
  void click(int id) { QTest::mouseClick(dialog()->findChild<QAbstractButton*>(QString::number(id)), Qt::LeftButton); }
  CHexagonChart* colours() { return dialog()->page1()->colours(); }
  CHexagonChart* greys() { return dialog()->page1()->greys(); }
  void clickCell(CHexagonChart* chart, int cell) {
    // A real mouse event at the cell's centre takes the same way as a user's click, instead of
    // calling the chart's selection directly.
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->cellCentre(cell).toPoint());
  }
  // The first colour cell of the outer ring (pure red at 0 degrees).
  int redCell() {
    // Exact comparison of doubles works because the cell holds these very values. The result is -1
    // when no cell matches.
    const auto& cells = colours()->cells();
    for (int i = 0; i < int(cells.size()); ++i)
      if (cells[i].saturation == 1.0 && cells[i].lightness == 0.5 && cells[i].hue == 0.0) return i;
    return -1;
  }
  ComPtr<RecordingTarget> target;
};

// One row per caller of ShowColor: whether the applied colour follows, the charts are
// selected again, and the target is sent the colour.
TEST_F(DialogTest, EachCallerOfShowColorHasItsFlags) {
  struct Row {
    const char* caller;
    std::function<void(DialogTest&)> act;
    bool appliedFollows, chartsFollow, sent;
  };
  const Row rows[] = {
      {"picker SetColorXYZ", [](DialogTest& t) { t.picker->SetColorXYZ(30.0f, 20.0f, 10.0f, {}, {}, 0); }, true, true,
       false},
      {"picker SetColorXYZAndPickTarget",
       [](DialogTest& t) { t.picker->SetColorXYZAndPickTarget(30.0f, 20.0f, 10.0f, {}, {}, 0); }, true, true, true},
      {"hexagon click", [](DialogTest& t) { t.clickCell(t.colours(), t.redCell()); }, false, false, false},
      {"recent colour", [](DialogTest& t) { t.dialog()->pickRecentColour(0); }, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caller);
    // Every row starts alike: 60, 60, 60 is the newest recent colour and 5, 5, 5 the applied one.
    // The recent-colour row therefore picks a colour that differs from the current one.
    picker->SetColorXYZ(60.0f, 60.0f, 60.0f, {}, {}, 0);
    dialog()->pushRecentColour();
    picker->SetColorXYZ(5.0f, 5.0f, 5.0f, {}, {}, 0);
    // Selecting the cell nearest to black first makes a later selection by the charts visible as a
    // changed cell number.
    colours()->SelectCellHexagon(0, 0, 0);
    const int cellBefore = colours()->selectedCell();
    target->take();
    const Xyz appliedBefore = dialog()->appliedXyz();
    row.act(*this);
    // Guards the checks below against an action that did nothing at all.
    EXPECT_NE(dialog()->newXyz(), appliedBefore);
    EXPECT_EQ(fieldXyz(dialog()->newField()), dialog()->newXyz());
    EXPECT_EQ(dialog()->appliedXyz() == dialog()->newXyz(), row.appliedFollows);
    EXPECT_EQ(fieldXyz(dialog()->appliedField()), dialog()->appliedXyz());
    // Checked in one direction only, since the clicked chart moves its own selection even when the
    // charts are not told to follow.
    if (row.chartsFollow) {
      EXPECT_NE(colours()->selectedCell(), cellBefore);
    }
    EXPECT_EQ(target->take().size(), row.sent ? 1 : 0);
  }
}

TEST_F(DialogTest, OfflineAChartClickWaitsForApplyAndOnlineItGoesAtOnce) {
  // The name, book and number 7 are there to be lost: after the chart click, Apply must send empty
  // names and 0.
  picker->SetColorXYZ(5.0f, 5.0f, 5.0f, QStringLiteral("Book red"), QStringLiteral("Book"), 7);
  target->take();
  clickCell(colours(), redCell());
  const Xyz red = packedToXyz(colours()->selectedColor());
  EXPECT_EQ(dialog()->newXyz(), red);
  EXPECT_EQ(dialog()->appliedXyz(), (Xyz{5.0f, 5.0f, 5.0f}));
  EXPECT_TRUE(target->take().isEmpty());

  click(kApplyId);
  EXPECT_EQ(dialog()->appliedXyz(), red);
  EXPECT_EQ(fieldXyz(dialog()->appliedField()), red);
  EXPECT_EQ(target->take(), QStringList{QStringLiteral("set %1 %2 %3 [] [] 0").arg(red[0]).arg(red[1]).arg(red[2])});

  // Switching online sends the new colour at once, though nothing changed since Apply.
  click(kOnlineId);
  EXPECT_TRUE(dialog()->online());
  EXPECT_FALSE(dialog()->findChild<QPushButton*>(QString::number(kApplyId))->isEnabled());
  // Exactly one event for one switch; a repeated notice would fail here.
  EXPECT_EQ(counter->count(ObserverEvent_CWOnlineChanged), 1);
  EXPECT_EQ(target->take().size(), 1);
  char online = 0;
  picker->IsOnline(&online);
  EXPECT_EQ(online, 1);

  clickCell(greys(), 8);
  EXPECT_EQ(target->take().size(), 1) << "online, a click goes to the target";
  EXPECT_EQ(dialog()->appliedXyz(), dialog()->newXyz());
  clickCell(greys(), 8);
  EXPECT_TRUE(target->take().isEmpty()) << "an equal colour sends nothing";

  // A null name and an empty one differ: the page's empty names against null ones.
  const Xyz grey = dialog()->newXyz();
  // The colour is unchanged, so only the null names can cause this send. The second call repeats
  // colour and names and so has nothing to report.
  dialog()->ShowColor(grey, QString(), QString(), 0, true, true, false, true);
  EXPECT_EQ(target->take().size(), 1);
  dialog()->ShowColor(grey, QString(), QString(), 0, true, true, true, false);
  EXPECT_TRUE(target->take().isEmpty()) << "unchanged, even when asked to pass it on";
}

TEST_F(DialogTest, ElevenPushesKeepTheTenNewest) {
  // The first coordinate numbers the colours 0 to 10. After the eleventh push 10 is in front, 1 is
  // last and 0 has dropped out.
  for (int i = 0; i < 11; ++i) {
    picker->SetColorXYZ(float(i), 1.0f, 1.0f, {}, {}, 0);
    dialog()->pushRecentColour();
  }
  ASSERT_EQ(dialog()->recentColours().size(), 10u);
  EXPECT_EQ(dialog()->recentColours().front()[0], 10.0f);
  EXPECT_EQ(dialog()->recentColours().back()[0], 1.0f);
}

TEST_F(DialogTest, OkSendsAndHidesCancelOnlyHides) {
  clickCell(colours(), redCell());
  // Empties the record after the click, so that anything found later was sent by the button.
  target->take();
  click(kCancelId);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_TRUE(target->take().isEmpty());
  picker->ShowWindow(1);
  // A neighbouring cell gives OK a colour other than the one left over from the cancelled round.
  clickCell(colours(), redCell() + 1);
  target->take();
  click(kOkId);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_EQ(target->take().size(), 1);
}

// The process-colour button: five screens in package 0 with all four process colours in
// edit mode, and after a refresh each of them in a model of the current package.
TEST_F(DialogTest, TheProcessColourButtonFollowsTheDesign) {
  QPushButton* button = dialog()->findChild<QPushButton*>(QString::number(kSeparateId));
  struct Case {
    const char* what;
    std::function<void(CmykLayout&)> change;
    bool enabled, enabledAfterRefresh;
  };
  // The last row separates the two calls: SetPattern enables the button without looking at image
  // models, and RefreshPattern then disables it. Mode 2 is binary 10, which leaves bit 0 clear.
  const Case cases[] = {
      {"five screens with the four", [](CmykLayout&) {}, true, true},
      {"four screens", [](CmykLayout& l) { l.screens = 4; }, false, false},
      {"a process colour without a screen", [](CmykLayout& l) { l.cmyk[2] = 0xFFFF; }, false, false},
      {"mode bit 0 clear", [](CmykLayout& l) { l.mode = 2; }, false, false},
      {"black without an image model in the package", [](CmykLayout& l) { l.modelOfScreen4 = -1; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh design for each case keeps one case's change out of the next. The layout is edited
    // before SetPattern because the dialog reads it during that call.
    auto design = makeComObject<FakeCmykDesign>();
    c.change(design->layout);
    dialog()->SetPattern(design.Get());
    EXPECT_EQ(button->isEnabled(), c.enabled);
    dialog()->RefreshPattern(design.Get());
    EXPECT_EQ(button->isEnabled(), c.enabledAfterRefresh);
    // Mode 0 must disable the button whatever the design itself allows.
    dialog()->SetColorInfoMode(0);
    EXPECT_FALSE(button->isEnabled());
    dialog()->SetPattern(nullptr);
    EXPECT_FALSE(button->isEnabled());
  }

  auto design = makeComObject<FakeCmykDesign>();
  dialog()->SetPattern(design.Get());
  // These fractions are exact in binary, so the text sent shows them without rounding.
  picker->SetColorXYZ(30.25f, 20.5f, 10.75f, {}, {}, 0);
  click(kSeparateId);
  EXPECT_EQ(design->sent, QStringList{"ffff 30.25 20.5 10.75"});
  dialog()->SetPattern(nullptr);
  // Enabled by hand so that the click reaches the handler, which has to cope with a missing design
  // by itself.
  button->setEnabled(true);
  click(kSeparateId);
  EXPECT_EQ(design->sent.size(), 1) << "nothing without a design in the field";
}

TEST_F(PickerTest, ThePickerFollowsOnlyAValidDesignAndTheSameOneOnce) {
  auto design = makeComObject<FakeCmykDesign>();
  ASSERT_EQ(picker->SetPattern(design.Get()), S_OK);
  ASSERT_EQ(picker->SetPattern(design.Get()), S_OK) << "a second registration would fail";
  auto invalid = makeComObject<FakeCmykDesign>();
  invalid->valid = 0;
  // An invalid design is not reported as an error; the picker just ends up without one.
  ASSERT_EQ(picker->SetPattern(invalid.Get()), S_OK);
  // The old design was let go: registering with it again succeeds.
  ASSERT_EQ(picker->SetPattern(design.Get()), S_OK);
  EXPECT_EQ(picker->SetPattern(nullptr), S_OK);
}

// The formula: m2 = l + s - l s above 0.5, else l (1 + s); m1 = 2 l - m2; channels at
// h + 120, h and h - 120, truncated.
TEST(HlsToRgb, FollowsTheFormula) {
  struct Case {
    double h, l, s;
    unsigned long rgb;
  };
  // Results are packed with red in the low byte. For 30, 0.25, 0.5: m2 is 0.375 and m1 0.125, red
  // takes m2 (95, 5F), green lies halfway at 0.25 (63, 3F) and blue takes m1 (31, 1F), giving
  // 1F3F5F.
  for (const Case& c :
       {Case{0, 0.5, 0, 0x7F7F7F}, Case{0, 1.0, 0, 0xFFFFFF}, Case{0, 0.5, 1, 0x0000FF}, Case{120, 0.5, 1, 0x00FF00},
        Case{240, 0.5, 1, 0xFF0000}, Case{60, 0.75, 1, 0x7FFFFF}, Case{30, 0.25, 0.5, 0x1F3F5F}}) {
    SCOPED_TRACE(c.h);
    EXPECT_EQ(hlsToRgb(c.h, c.l, c.s), c.rgb);
  }
}

TEST(HexagonChart, HoldsItsCellsAndSelectsTheNearest) {
  CHexagonChart colours;
  colours.SetType(CHexagonChart::kColours);
  // A centre cell with six rings around it: 1 + 6 x (1 + 2 + 3 + 4 + 5 + 6) = 127.
  EXPECT_EQ(colours.cells().size(), 127u);
  // No cell has exactly this colour; the nearest is pure red, and GetHLS returns that cell's
  // values, not those of the colour asked for.
  colours.SelectCellHexagon(250, 5, 5);
  double h = 0, l = 0, s = 0;
  colours.GetHLS(&h, &l, &s);
  EXPECT_EQ(colours.selectedColor(), 0x0000FFu);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(l, 0.5);
  EXPECT_EQ(s, 1.0);

  CHexagonChart greys;
  greys.SetType(CHexagonChart::kGreys);
  greys.SelectCellHexagon(130, 120, 125);
  greys.GetHLS(&h, &l, &s);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(l, 0.5);
  // 0.5 x 255 is 127.5, truncated to 127, which is 7F in each channel.
  EXPECT_EQ(hlsToRgb(h, l, s), 0x7F7F7Fu);
}

TEST_F(DialogTest, AGreyCellGivesItsGreyAndSelectsAColourCell) {
  // Starts from blue, so that following the grey has to move the selection.
  colours()->SelectCellHexagon(0, 0, 255);
  const int before = colours()->selectedCell();
  clickCell(greys(), 8);
  EXPECT_EQ(dialog()->newXyz(), packedToXyz(0x7F7F7F));
  EXPECT_NE(colours()->selectedCell(), before);
}

}  // namespace
}  // namespace color_dialog_test
}  // namespace veyra::picker::test
