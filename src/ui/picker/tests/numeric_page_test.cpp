// The numeric page offscreen in the picker's dialog: typing, stepping and confirming values in
// the three groups, the plane and slider kept in step, choosing the model (every colour
// field's model follows), the gamut check boxes' rules and the recent colours' menu texts.
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <deque>

#include "colour/icc/icc_manager.h"
#include "funclib/colour_conversion/colour_space.h"
#include "picker_fixture.h"
#include "settings/managers/color_model_manager.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/qstring_print.h"
#include "testsupport/recording_text_manager.h"
#include "ui/picker/color_dlg_pages.h"
#include "ui/picker/color_picker_ctrl.h"
#include "ui/widgets/numeric_spin_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::picker::test {
namespace numeric_page_test {
namespace {

// Gives the unrounded XYZ of a Lab colour. Colours that went through the picker have two decimals,
// so tests compare the two with a tolerance.
Xyz labXyz(float L, float a, float b) {
  const float lab[3] = {L, a, b};
  Xyz xyz{};
  LabToXYZ(lab, xyz.data());
  return xyz;
}

// Counts at namespace scope because the page's message hook is static and the lambda put into it
// captures nothing. SetUp sets it to zero for each test.
int validationMessages = 0;

// Drives the page as a user does, with key strokes and clicks on its widgets, and reads the result
// back from the dialog, the page's stored values and the edits' texts.
class PageTest : public PickerTest {
 public:
  // The model manager is one object for the whole process and choosing a radio changes it, so
  // without the reset to Lab a test would start in the model its predecessor left.
  void SetUp() override {
    // The picker makes its dialog, and the page reads the model, at once.
    GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
    PickerTest::SetUp();
    // The dialog is shown, switched to the page and laid out before a test clicks in it, because
    // the click positions are worked out from the widgets' sizes.
    picker->ShowWindow(1);
    dialog()->tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    validationMessages = 0;
    // Takes the place of the message for a refused value, and checks at the same time that the
    // range reported is 0 to 255.
    CColorDlgPage2::validationMessage = [](QWidget*, int min, int max) {
      EXPECT_EQ(min, 0);
      EXPECT_EQ(max, 255);
      ++validationMessages;
    };
  }
  CColorDlgPage2* page() { return dialog()->page2(); }
  widgets::CVeyraEdit* edit(int i) { return page()->valueEdit(i); }
  QString text(int i) { return edit(i)->text(); }
  // Selects the old text first, so the keys replace it. The value is not confirmed yet; that takes
  // enter() or leave().
  void type(int i, const QString& t) {
    edit(i)->selectAll();
    QTest::keyClicks(edit(i), t);
  }
  void enter(int i, const QString& t) {
    type(i, t);
    QTest::keyClick(edit(i), Qt::Key_Return);
  }
  // Sends the focus-out event straight to the edit. The real focus does not move, so the result
  // does not depend on whether the window is active.
  void leave(int i) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit(i), &out);
  }
  // Goes through the picker's interface, so the dialog receives the colour rounded to two decimals
  // of XYZ, with null names and no properties.
  void showLab(float L, float a, float b) {
    picker->SetColorXYZ(labXyz(L, a, b)[0], labXyz(L, a, b)[1], labXyz(L, a, b)[2], {}, {}, 0);
  }
  // On the indicator: a radio answers clicks on its indicator and text only.
  void chooseRadio(int i) {
    QRadioButton* r = page()->radio(i);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    ASSERT_TRUE(r->isChecked());
  }
  // The count stops at ten, which the tests on pushes have to allow for.
  std::size_t recent() { return dialog()->recentColours().size(); }
};

// Edits and radios share one numbering: 0 to 2 are L, a, b, 3 to 5 are R, G, B and 6 to 8 are L,
// C, h. Index / 3 gives the group and index % 3 the component: 8 is group 2, component 2, the hue.
constexpr int kL = 0, kA = 1, kB = 2, kR = 3, kC = 7, kH = 8;

TEST_F(PageTest, TypedLabReachesTheNewColourInTwoDecimals) {
  showLab(40, 10, 10);
  const Xyz applied = dialog()->appliedXyz();
  // L and a are confirmed by leaving the edit and b by Return, so both ways of confirming are
  // covered.
  type(kL, "50");
  leave(kL);
  type(kA, "20");
  leave(kA);
  enter(kB, "-30");
  const Xyz got = dialog()->newXyz();
  const Xyz want = labXyz(50, 20, -30);
  for (int k = 0; k < 3; ++k) {
    // Rounding to two decimals moves a component by at most 0.005; the rest of 0.006 is room for
    // float arithmetic.
    EXPECT_NEAR(got[k], want[k], 0.006);
    EXPECT_NEAR(got[k] * 100.0, std::round(got[k] * 100.0), 1e-3) << "two decimals";
  }
  EXPECT_EQ(dialog()->appliedXyz(), applied) << "offline the applied colour waits";
  // A packed colour holds R in the low byte, G in bits 8 to 15 and B in bits 16 to 23, so the
  // shifts take out the three numbers the RGB group should show.
  EXPECT_EQ(page()->rgbValues(),
            (std::array<int, 3>{int(xyzToPacked(want) & 0xFF), int((xyzToPacked(want) >> 8) & 0xFF),
                                int((xyzToPacked(want) >> 16) & 0xFF)}));
}

// A sign alone is a number being typed; R must be an integer 0..255 as typed.
TEST_F(PageTest, AMinusAloneWaitsAndAnRgbOutOfRangeIsRefused) {
  showLab(50, 10, 10);
  const Xyz before = dialog()->newXyz();
  type(kA, "-");
  leave(kA);
  EXPECT_EQ(text(kA), "-");
  EXPECT_EQ(dialog()->newXyz(), before);
  // The three Lab edits are converted together, so a valid L cannot take effect while a is still a
  // lone minus.
  enter(kL, "60");  // another Lab edit: still waits for a's number
  EXPECT_EQ(dialog()->newXyz(), before);
  enter(kA, "-5");
  EXPECT_NEAR(page()->labValues()[1], -5.0, 0.06);
  EXPECT_NE(dialog()->newXyz(), before);
  // Kept after the valid entry, as the colour that the refused R below must leave alone.
  const Xyz converted = dialog()->newXyz();
  // The refusal has three effects to check: one message, an unchanged colour and the old R back in
  // the edit.
  enter(kR, "300");
  EXPECT_EQ(validationMessages, 1);
  EXPECT_EQ(dialog()->newXyz(), converted) << "the colour stays";
  EXPECT_EQ(edit(kR)->GetValue(), page()->rgbValues()[0]) << "the edit shows the stored R again";
}

TEST_F(PageTest, ShownValuesAreClampedAndHuesPositive) {
  // Lab is the colour handed in, C and h what the edits should read. For (0, -40) the angle of -90
  // becomes 270. For (110, -110) the chroma is about 155.6 and is cut to 127, while -45 becomes
  // 315. For (30, 30) the chroma of 42.43 reads 42.4.
  struct Row {
    float L, a, b;
    double C, h;
  };
  // A blue at -90 degrees, a colour beyond chroma 127 and one at +45 degrees.
  const Row rows[] = {{50, 0, -40, 40.0, 270.0}, {50, 110, -110, 127.0, 315.0}, {60, 30, 30, 42.4, 45.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.a << "," << row.b);
    showLab(row.L, row.a, row.b);
    EXPECT_EQ(text(kC), QString::number(row.C, 'f', 1));
    EXPECT_EQ(text(kH), QString::number(row.h, 'f', 1));
  }
  // Editing L of the LCh group converts with the clamped chroma.
  showLab(50, 110, -110);
  enter(6, "55");
  float lch[3];
  XYZToLch(dialog()->newXyz().data(), lch);
  // Had the conversion used the true chroma, about 155.6 would come back here instead of 127.
  EXPECT_NEAR(lch[1], 127.0, 0.3);
  EXPECT_NEAR(lch[0], 55.0, 0.05);
}

// A neutral colour's a and b come out of the conversion as tiny negatives: they read 0.0.
TEST_F(PageTest, ANeutralColourShowsNoNegativeZero) {
  // With one decimal a value such as -0.00001 would be printed as "-0.0", so the text is compared
  // and not the number. Black, mid grey and white are tried.
  for (const float L : {0.0f, 50.0f, 100.0f}) {
    showLab(L, 0, 0);
    EXPECT_EQ(text(kA), QStringLiteral("0.0")) << L;
    EXPECT_EQ(text(kB), QStringLiteral("0.0")) << L;
  }
}

// The a*b* plane has one scale for a and b however the dialog is stretched: a square.
TEST_F(PageTest, ThePlaneStaysSquareWhenTheDialogIsStretched) {
  auto* plane = page()->findChild<CColorPickerCtrl*>(QString::number(kPlaneId));
  ASSERT_TRUE(plane);
  // One size is much wider than high and one higher than wide, so each direction has to be held
  // back once; the last is the dialog's own preferred size.
  for (const QSize size : {QSize(900, 420), QSize(520, 700), dialog()->sizeHint()}) {
    dialog()->resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(plane->width(), plane->height()) << size.width() << " x " << size.height();
    EXPECT_GE(plane->width(), 176);
  }
}

TEST_F(PageTest, ChoosingAModelRecomputesFromItsValuesAndSetsEveryFieldsModel) {
  // One radio with what choosing it should set: the model of plane and slider, the component the
  // slider runs along, and the model shared by the colour fields.
  struct Row {
    int radio;
    int model, component;
    _EColorModel global;
  };
  // Radio 4 is the second of the RGB group, hence component 1. Each row changes the model of the
  // row before it, and RGB comes twice, with different components.
  const Row rows[] = {{4, kRgbModel, 1, ColorModel_RGB},
                      {8, kLchModel, 2, ColorModel_LCH},
                      {2, kLabModel, 2, ColorModel_LAB},
                      {3, kRgbModel, 0, ColorModel_RGB}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.radio);
    // The odd decimals matter: they do not fall on whole R, G, B values, so a switch to RGB that
    // skipped the recomputation would leave a different XYZ behind.
    showLab(45.37f, 12.81f, -33.29f);
    chooseRadio(row.radio);
    EXPECT_EQ(page()->plane()->colorModel(), row.model);
    EXPECT_EQ(page()->slider()->colorModel(), row.model);
    EXPECT_EQ(page()->plane()->sliderComponent(), row.component);
    EXPECT_EQ(GColorModelManager::Instance()->GetColorModel(), row.global);
    const Xyz got = dialog()->newXyz();
    for (float v : got) EXPECT_NEAR(v * 100.0, std::round(v * 100.0), 1e-3) << "two decimals";
    if (row.global == ColorModel_RGB) {
      const std::array<int, 3> rgb = page()->rgbValues();
      // The expected colour is built from the whole numbers on the page, not from the Lab colour
      // shown before, which lies slightly beside them.
      const Xyz want = packedToXyz(packRgb(rgb[0], rgb[1], rgb[2]));
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 0.006) << "from the integer R, G, B shown";
    }
  }
}

// Spins step the edit within its range; Enter pushes even unchanged; the tolerance never does.
TEST_F(PageTest, RecentColoursArePushedBySpinsAndEnter) {
  // Two steps up from 99.5 end at 100.0, the top of the range for L, and both clicks still count
  // as pushes.
  showLab(99.5f, 0, 0);
  const std::size_t start = recent();
  QTest::mouseClick(page()->spin(kL)->upButton(), Qt::LeftButton);
  QTest::mouseClick(page()->spin(kL)->upButton(), Qt::LeftButton);
  EXPECT_EQ(text(kL), "100.0");
  // The list is cut at ten, so the expected size is too: from 9 entries two pushes give 10, not
  // 11. Once the list is full this check can no longer tell a push from none.
  EXPECT_EQ(recent(), std::min<std::size_t>(start + 2, 10));
  const std::size_t afterSpins = recent();
  QTest::mouseClick(page()->spin(kR)->downButton(), Qt::LeftButton);
  EXPECT_EQ(recent(), std::min<std::size_t>(afterSpins + 1, 10));
  showLab(30, 5, 5);
  dialog()->recentColours();
  const std::size_t n = recent();
  // Types the text the edit already shows; confirming it is a push although the colour stays the
  // same.
  enter(kL, text(kL));  // unchanged
  EXPECT_EQ(recent(), std::min<std::size_t>(n + 1, 10));
  const std::size_t m = recent();
  // The tolerance is a setting of the plane and not a colour, so Return hands it to the plane and
  // leaves the list as it was.
  QTest::keyClicks(page()->toleranceEdit(), "3");
  QTest::keyClick(page()->toleranceEdit(), Qt::Key_Return);
  EXPECT_EQ(recent(), m);
  EXPECT_EQ(page()->plane()->gamutTolerance(), page()->toleranceEdit()->GetValueDb());
}

TEST_F(PageTest, DraggingThePlaneMovesTheSliderAndTheNewColour) {
  showLab(50, 0, 0);
  CColorPickerCtrl* plane = page()->plane();
  // A quarter in from the left and the top, well away from the middle where the neutral start
  // colour lies.
  const QPoint at(plane->width() / 4, plane->height() / 4);
  QTest::mousePress(plane, Qt::LeftButton, {}, at);
  QTest::mouseRelease(plane, Qt::LeftButton, {}, at);
  double p[3], s[3];
  plane->GetNormalizedColor(&p[0], &p[1], &p[2]);
  page()->slider()->GetNormalizedColor(&s[0], &s[1], &s[2]);
  // Exact equality is meant: the slider has to take over the plane's normalized values as they
  // are, without a way through another colour space.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], s[k]);
  const Xyz xyz = plane->GetColorXYZ();
  // The plane keeps the unrounded colour while the dialog holds it in two decimals, so one side is
  // rounded before they are compared.
  EXPECT_EQ(dialog()->newXyz(), roundXyz(xyz[0], xyz[1], xyz[2]));
  float lab[3];
  XYZToLab(xyz.data(), lab);
  // The stored a comes from the plane's unrounded colour, which the narrow tolerance of 1e-4
  // shows; rounded XYZ would miss it. It is limited to -128 to 127.
  EXPECT_NEAR(page()->labValues()[1], std::clamp(double(lab[1]), -128.0, 127.0), 1e-4);
  EXPECT_LT(page()->labValues()[1], 0.0) << "the left quarter is green";
  EXPECT_EQ(dialog()->recentColours().front(), dialog()->newXyz()) << "the release pushed it";
}

// Gamut outlines belong to the Lab L plane; the check states come back with it.
TEST_F(PageTest, GamutBoxesAreForTheLabLPlaneOnly) {
  QCheckBox* monitor = page()->box(CColorDlgPage2::kMonitorBox);
  ASSERT_TRUE(monitor->isEnabled()) << "the monitor's gamut needs no printer";
  EXPECT_FALSE(page()->box(CColorDlgPage2::kPrinterBox)->isEnabled()) << "no printer manager";
  EXPECT_FALSE(page()->box(CColorDlgPage2::kProfileBox)->isEnabled()) << "no design profile";
  QTest::mouseClick(monitor, Qt::LeftButton);
  QTest::mouseClick(page()->box(CColorDlgPage2::kClipBox), Qt::LeftButton);
  // Radio 0 is L of Lab, the one plane with outlines, so the loop covers the other eight,
  // including a and b of Lab.
  for (int radio = 1; radio < 9; ++radio) {
    SCOPED_TRACE(radio);
    chooseRadio(radio);
    for (auto b : {CColorDlgPage2::kPrinterBox, CColorDlgPage2::kMonitorBox, CColorDlgPage2::kProfileBox,
                   CColorDlgPage2::kClipBox})
      EXPECT_FALSE(page()->box(b)->isEnabled());
    EXPECT_FALSE(page()->toleranceEdit()->isEnabled());
    // The outlines are indexed 0 for the printer, 1 for the monitor and 2 for the design's
    // profile.
    EXPECT_TRUE(page()->plane()->outlines()[1].empty());
  }
  chooseRadio(0);
  EXPECT_TRUE(monitor->isEnabled());
  EXPECT_TRUE(monitor->isChecked());
  EXPECT_TRUE(page()->box(CColorDlgPage2::kClipBox)->isChecked());
  // Has the plane build its image at this point, so the outline can be read without waiting for a
  // repaint.
  page()->plane()->buildImageNow();
  EXPECT_GT(page()->plane()->outlines()[1].size(), 100u) << "the monitor outline is back";
}

TEST_F(PageTest, RecentColourMenuTextsFollowTheModelAndHoldTen) {
  while (!dialog()->recentColours().empty()) const_cast<std::deque<Xyz>&>(dialog()->recentColours()).pop_back();
  EXPECT_TRUE(page()->recentTexts().isEmpty()) << "no menu without recent colours";
  // Pushes L from 20 to 33. Ten stay, 24 to 33, and the front one is 33.
  for (int i = 0; i < 14; ++i) {
    showLab(float(20 + i), 0, 0);
    dialog()->pushRecentColour();
  }
  QStringList texts = page()->recentTexts();
  ASSERT_EQ(texts.size(), 10);
  float lab[3];
  // The text is made from the stored XYZ, whose rounding shifts Lab a little, so the expected
  // numbers are computed from that entry and not written as 33.00.
  XYZToLab(dialog()->recentColours().front().data(), lab);
  EXPECT_EQ(texts[0], QString::asprintf("L: %.2f  a: %.2f  b: %.2f", lab[0], lab[1], lab[2]));
  EXPECT_NEAR(lab[0], 33.0, 0.02) << "newest first";
  // The entries are stored as XYZ and put into words on request, so the same colours now read as
  // R, G, B.
  chooseRadio(3);
  texts = page()->recentTexts();
  EXPECT_TRUE(texts[0].startsWith("R: ")) << texts[0].toStdString();
}

// The tests need this profile on the machine, where Ghostscript's colour files are installed.
constexpr char kPressProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The page with a Lab printer on default_cmyk.icc as the last used printer.
class PrinterPageTest : public PageTest {
 public:
  // The accessor, the printer and the application are in place before the base class makes the
  // dialog, so the page finds the printer from the start and its box is enabled without a further
  // event.
  void SetUp() override {
    icc::SetPrinterMgrAccessor([](CVeyraAppItf* a) { return a->GetPrinterMgr(); });
    mgr = makeComObject<veyra::test::FakePrinterMgr>();
    mgr->addPrinter(QString::fromLatin1(kPressProfile), true);
    mgr->setLastUsed(0);
    app = std::make_unique<veyra::test::FakeAppItf>(mgr.Get());
    DllSetVeyraAppItf(app.get());
    PageTest::SetUp();
  }
  // The picker goes first, while application and printers still exist. DllSetVeyraAppItf was given
  // a plain pointer, so it is cleared before the member that owns the object is destroyed.
  void TearDown() override {
    PageTest::TearDown();
    DllSetVeyraAppItf(nullptr);
    icc::SetPrinterMgrAccessor(nullptr);
  }
  QCheckBox* box(CColorDlgPage2::Box b) { return page()->box(b); }
  ComPtr<veyra::test::FakePrinterMgr> mgr;
  std::unique_ptr<veyra::test::FakeAppItf> app;
};

// A gamut that goes away clears its check box; it stays cleared when the gamut returns.
TEST_F(PrinterPageTest, APrinterGamutThatGoesAwayClearsItsBox) {
  ASSERT_TRUE(box(CColorDlgPage2::kPrinterBox)->isEnabled());
  showLab(50, 0, 0);
  QTest::mouseClick(box(CColorDlgPage2::kPrinterBox), Qt::LeftButton);
  page()->plane()->buildImageNow();
  EXPECT_GT(page()->plane()->outlines()[0].size(), 100u);
  // Index -1 leaves no last used printer, and with it no printer gamut.
  mgr->setLastUsed(-1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(box(CColorDlgPage2::kPrinterBox)->isChecked());
  EXPECT_FALSE(box(CColorDlgPage2::kPrinterBox)->isEnabled());
  page()->plane()->buildImageNow();
  EXPECT_TRUE(page()->plane()->outlines()[0].empty());
  mgr->setLastUsed(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(box(CColorDlgPage2::kPrinterBox)->isEnabled());
  EXPECT_FALSE(box(CColorDlgPage2::kPrinterBox)->isChecked());
}

// The profile box returns to the user's last choice with each profile; a damaged one is not
// available.
TEST_F(PrinterPageTest, TheProfileBoxFollowsTheDesignsProfile) {
  QFile f(QString::fromLatin1(kPressProfile));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Points into bytes, which therefore has to live until the last SetDesignProfile call below.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  showLab(50, 0, 0);
  EXPECT_FALSE(box(CColorDlgPage2::kProfileBox)->isEnabled());
  page()->SetDesignProfile(true, QStringLiteral("a.icc"), data, unsigned(bytes.size()));
  ASSERT_TRUE(box(CColorDlgPage2::kProfileBox)->isEnabled());
  EXPECT_FALSE(box(CColorDlgPage2::kProfileBox)->isChecked());
  QTest::mouseClick(box(CColorDlgPage2::kProfileBox), Qt::LeftButton);
  page()->SetDesignProfile(false, QString(), nullptr, 0);
  EXPECT_FALSE(box(CColorDlgPage2::kProfileBox)->isEnabled());
  EXPECT_FALSE(box(CColorDlgPage2::kProfileBox)->isChecked());
  // The same bytes under another name count as a new profile. The check mark comes back, unlike
  // that of the printer box, which stays cleared.
  page()->SetDesignProfile(true, QStringLiteral("b.icc"), data, unsigned(bytes.size()));
  EXPECT_TRUE(box(CColorDlgPage2::kProfileBox)->isChecked()) << "the user's last choice";
  page()->plane()->buildImageNow();
  EXPECT_GT(page()->plane()->outlines()[2].size(), 100u);
  // Made just before the damaged profile is set, so that it records the errors of that call.
  const veyra::test::PublishedRecorder recorder;
  // Half of the bytes make a profile that is cut off. It is refused although the call says that
  // there is one, and the outline of b.icc must not remain.
  page()->SetDesignProfile(true, QStringLiteral("half.icc"), data, unsigned(bytes.size() / 2));
  EXPECT_EQ(recorder.texts->numbers("error"), std::vector<int>{4600}) << "the profile's error is shown";
  EXPECT_FALSE(box(CColorDlgPage2::kProfileBox)->isEnabled());
  page()->plane()->buildImageNow();
  EXPECT_TRUE(page()->plane()->outlines()[2].empty());
}

// Three floating values are put into the text, so a format is taken when its conversions fit
// exactly these; otherwise the built-in text of that number is used.
TEST(RecentFormat, OnlyThreeFloatingConversionsAreTaken) {
  struct Row {
    const char* given;
    bool taken;
  };
  // "%%" prints a percent sign and uses up no value, so it does not count as a conversion. A
  // precision is accepted, but a width as in "%5.1f" is not, nor are two or four conversions or an
  // empty text.
  const Row rows[] = {
      {"L: %.2f  a: %.2f  b: %.2f", true},
      {"%f %f %f", true},
      {"100%% %.0f %.0f %.0f", true},
      {"%s %f %f", false},
      {"%.1f %.1f", false},
      {"%f %f %f %n", false},
      {"%f %f %f %f", false},
      {"%5.1f %f %f", false},
      {"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    const QString got = CColorDlgPage2::recentFormat(220, QString::fromLatin1(row.given));
    EXPECT_EQ(got, row.taken ? QString::fromLatin1(row.given) : QStringLiteral("L: %.2f  a: %.2f  b: %.2f"));
  }
  // The fallback depends on the number: 220 gives the Lab text, 221 the one for R, G, B.
  EXPECT_EQ(CColorDlgPage2::recentFormat(221, "%s"), "R: %.0f  G: %.0f  B: %.0f");
}

}  // namespace
}  // namespace numeric_page_test
}  // namespace veyra::picker::test
