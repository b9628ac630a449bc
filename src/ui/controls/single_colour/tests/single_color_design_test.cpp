// The single colour field on a real design: the pipette and the design's eyedropper by the
// cursor type, the background colour with the Delete key and the real trash, the observer
// reactions, the SF600 simulator's measurement through the spectrophotometer front end, and
// the conversions against Little CMS's transicc on colord's sRGB profile.
#include <stdlib.h>

#include <lcms2.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <thread>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/observer_events.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/model_queries_design.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"
#include "settings/managers/cursor_manager.h"
#include "single_color_fixture.h"
#include "testsupport/sf600_simulator.h"
#include "testsupport/spectro_front_end.h"
#include "testsupport/transicc.h"
#include "ui/widgets/veyra_trash.h"

namespace veyra::controls::huemark::test {
namespace single_color_design_test {
namespace {

// Writes down the eyedropper modes a design announces.
class ModeSink : public ComObject<ModeSink, IObserverSink> {
 public:
  // Kept in order of arrival, so a test can compare the whole sequence and not just the last mode.
  std::vector<int> modes;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    // The event's payload is raw bytes, so the size is checked before four of them are read as an
    // int. Every other event passes without a trace.
    if (e == ObserverEvent_EyeDropperChanged && size >= 4) modes.push_back(*reinterpret_cast<int*>(data));
    return S_OK;
  }
  // The object's own address serves as its identity, which no other living object can share.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

// Gives the identity under which an object announces its events, so that a test can call
// InformedAction in its name. An object without IObserverSink gives 0.
unsigned long observerIdOf(IUnknown* o) {
  ComPtr<IObserverSink> sink;
  unsigned long id = 0;
  if (SUCCEEDED(queryInterface(o, &sink)) && sink) sink->GetObserverID(&id);
  return id;
}

// Each test gets its own design and colour information beside the field of the base fixture. The
// test decides when the field is given the design, since several of them check the field without
// one first.
class OnDesign : public FieldTest {
 protected:
  // Hides the base's static method, so the base has to be called by name. The store pointer is
  // dropped on return; the registry call is made for its effect on the process.
  static void SetUpTestSuite() {
    FieldTest::SetUpTestSuite();
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  }
  void SetUp() override {
    FieldTest::SetUp();
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    design = veyra::test::buildDesign(dir.filePath("field.vey"), spec);
    ASSERT_TRUE(design);
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    ASSERT_TRUE(info);
  }
  // The order matters: the field lets go first, then this fixture's own reference, and only then
  // is the design destroyed. The base comes last because it still belongs to the field's
  // surroundings.
  void TearDown() override {
    field->Detach();
    // The cursor manager is one object for the whole process, so a type set by one test would
    // otherwise decide the eyedropper mode in the next.
    GCursorManager::Instance()->SetCursorType(CursorType_Arrow);
    info.Reset();  // held past the design's end, it would be an outstanding reference
    design->Destroy();
    FieldTest::TearDown();
  }
  // Records only what the design announces during body. The observer is removed before the list is
  // returned, so later events, such as those of the teardown, cannot reach a sink that is gone.
  std::vector<int> modesWhile(const std::function<void()>& body) {
    const auto sink = makeComObject<ModeSink>();
    ComPtr<IObserving> observing;
    queryInterface(design.Get(), &observing);
    observing->AddObserver(sink.Get());
    body();
    observing->RemoveObserver(sink.Get());
    return sink->modes;
  }

  // Declared first and so destroyed last: the folder with the design's file outlives both pointers
  // below.
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<IColorInfo> info;
};

TEST_F(OnDesign, ThePipetteSwitchesTheEyedropperByTheCursorType) {
  show();
  field->SetPattern(design.Get());
  // Four calls, three announcements. Setting Shape with the pipette off announces nothing;
  // switching on announces the averaging mode, the change to Cross while on announces the single
  // one, and switching off announces None.
  const auto modes = modesWhile([&] {
    GCursorManager::Instance()->SetCursorType(CursorType_Shape);
    field->put_SwitchPipette(1);
    GCursorManager::Instance()->SetCursorType(CursorType_Cross);
    field->put_SwitchPipette(0);
  });
  EXPECT_EQ(modes,
            (std::vector<int>{EyeDropperMode_SingleAverageColor, EyeDropperMode_SingleColor, EyeDropperMode_None}));
  EXPECT_FALSE(field->pipetteButton()->isChecked());
}

TEST_F(OnDesign, APickedColourBecomesTheFieldsOnceAndOnlyWhileThePipetteIsOn) {
  show();
  field->SetPattern(design.Get());
  // Empties the log of whatever showing the field and giving it the design may have fired, so the
  // next check sees the pick alone.
  take();
  design->SetEyeDropperColorLab(50, 20, -10);
  EXPECT_TRUE(take().isEmpty()) << "the pipette is off";
  QTest::mouseClick(field->pipetteButton(), Qt::LeftButton);
  EXPECT_TRUE(field->pipetteButton()->isChecked());
  take();
  // The same values as in the refused pick, so the pipette's state is the only difference between
  // the two.
  design->SetEyeDropperColorLab(50, 20, -10);
  float xyz[3], rgb[3];
  const float lab[3] = {50, 20, -10};
  LabToXYZ(lab, xyz);
  XYZToRGB(xyz, rgb);
  // Red sits in the lowest byte and blue in the third. Each channel is cut to an integer and not
  // rounded, so 127.9 would count as 127; rounding here could miss the field's colour by one.
  const unsigned long expected = unsigned(int(rgb[0])) | unsigned(int(rgb[1])) << 8 | unsigned(int(rgb[2])) << 16;
  EXPECT_EQ(take(), QStringList{QStringLiteral("a changed %1").arg(expected, 6, 16, QLatin1Char('0'))});
  EXPECT_FALSE(field->pipetteButton()->isChecked());
  // Another colour than the first, so a pick wrongly taken could not hide behind an unchanged
  // value.
  design->SetEyeDropperColorLab(70, 0, 0);
  EXPECT_TRUE(take().isEmpty()) << "one pick only";
}

TEST_F(OnDesign, TheBackgroundComesBackByDeleteAndByTheTrashWithItsBitOnly) {
  show();
  field->SetPattern(design.Get());
  const COLORREF background = GetRGBBackgroundColor(design.Get());
  // The mask flips bits in all three channels, so the field surely starts with a colour that is
  // not the background, whatever the design's background is.
  field->put_color(background ^ 0x00102030);
  widgets::CVeyraTrash trash;
  // The field has several interface bases, so the cast settles which one the IUnknown comes from.
  // The same pointer is handed back when unregistering.
  IUnknown* item = static_cast<ITrashCB*>(field);
  trash.RegisterSrcInterface(item);
  // Starts at 1 so that the 0 expected below must have been written by the field.
  int allowed = 1;
  field->OnQueryRemoveItem(&allowed);
  EXPECT_EQ(allowed, 0) << "no background bit";
  // The drop itself succeeds even though the field refuses the removal; only the colour tells the
  // two cases apart.
  EXPECT_TRUE(trash.Drop());
  unsigned long c = 0;
  field->get_color(&c);
  EXPECT_EQ(c, background ^ 0x00102030) << "the trash deletes nothing without the bit";
  field->put_Style(SCStyle_Default | SCStyle_BGColor);
  field->OnQueryRemoveItem(&allowed);
  EXPECT_EQ(allowed, 1);
  take();
  // With the bit set the same drop brings the background back. The field tells this as a deletion
  // alone, with no colour change beside it.
  EXPECT_TRUE(trash.Drop());
  trash.UnRegisterSrcInterface(item);
  field->get_color(&c);
  EXPECT_EQ(c, background);
  long flag = 0;
  field->get_BGColor(&flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(take(), QStringList{"a deleted"});
  field->OnQueryRemoveItem(&allowed);
  EXPECT_EQ(allowed, 0) << "the background itself cannot go";
}

TEST_F(OnDesign, EachObserverEventGetsItsReaction) {
  show();
  field->put_Style(SCStyle_Default | SCStyle_BGColor);
  field->SetPattern(design.Get());
  // The field judges an event by its sender as well as its kind, so both identities are needed:
  // the calls below speak once as the design and once as its colour information.
  const unsigned long designId = observerIdOf(design.Get()), infoId = observerIdOf(info.Get());
  const COLORREF background = GetRGBBackgroundColor(design.Get());
  auto hex = [](unsigned long v) { return QStringLiteral("%1").arg(v, 6, 16, QLatin1Char('0')); };

  // A base colour change reaches only a field that shows the background.
  field->put_color(0x00010203);
  take();
  field->InformedAction(infoId, ObserverEvent_BaseColorChanged, nullptr, 0);
  EXPECT_TRUE(take().isEmpty());
  field->put_BGColor(1);
  field->InformedAction(infoId, ObserverEvent_BaseColorChanged, nullptr, 0);
  // The list covers both calls since the last take, so switching to the background tells nothing
  // by itself and the event tells once.
  EXPECT_EQ(take(), QStringList{"a changed " + hex(background)});
  field->InformedAction(designId, ObserverEvent_BaseColorChanged, nullptr, 0);
  EXPECT_TRUE(take().isEmpty()) << "from the design, not its colour information";

  field->InformedAction(designId, ObserverEvent_ColorInfoLoaded, nullptr, 0);
  EXPECT_EQ(take(), QStringList{"a changed " + hex(background)});

  // The shown screen removed: a colour value while a picture is left, else the background.
  _SingleColorKey key;
  // Package 0 and screen 1 are what the removal's payload names next, package first. The second
  // payload, {0, 2}, differs in the screen only and must leave the field alone.
  key.usPackageNr = 0;
  key.usScreenNr = 1;
  field->SetColorKey(0, 0, 0, key);
  const unsigned short removed[2] = {0, 1};
  field->InformedAction(infoId, ObserverEvent_RemoveScreen, (unsigned char*)removed, sizeof removed);
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  unsigned short pictures = 0;
  container->GetNrOfPictures(&pictures, 0);
  // Both outcomes are accepted, chosen by the design's own picture count, so the test does not
  // depend on what the built design contains.
  EXPECT_EQ(take(), QStringList{pictures > 0 ? "a changed " + hex(background) : QStringLiteral("a deleted")});
  const unsigned short other[2] = {0, 2};
  field->InformedAction(infoId, ObserverEvent_RemoveScreen, (unsigned char*)other, sizeof other);
  EXPECT_TRUE(take().isEmpty()) << "another screen";

  // A nested call returns at once.
  int nested = 0;
  // The handler runs inside the field's own reaction and sends the same event again. Without the
  // guard the two would call each other without end; with it the count stops at 1.
  const int id = field->colorChanged().connect([&](unsigned long) {
    ++nested;
    field->InformedAction(designId, ObserverEvent_ColorInfoLoaded, nullptr, 0);
  });
  field->InformedAction(designId, ObserverEvent_ColorInfoLoaded, nullptr, 0);
  // The handler refers to a local counter, so it must not stay connected beyond this test.
  field->colorChanged().disconnect(id);
  EXPECT_EQ(nested, 1);
  take();

  // The design going away lets the field go.
  field->InformedAction(designId, ObserverEvent_Destroy, nullptr, 0);
  // Starts out empty, so it stays empty only if the field hands out no design. The design object
  // itself is still alive here and is destroyed in the teardown.
  ComPtr<IPattern> held;
  field->GetPattern(held.ReleaseAndGetAddressOf());
  EXPECT_FALSE(held);
}

TEST_F(OnDesign, ThePictureRequirementFollowsTheDesign) {
  field->put_PictureMode(SCPictureMode_PictureInEveryPack);
  show();
  EXPECT_FALSE(field->pictureRequirementMet()) << "no design";
  field->SetPattern(design.Get());
  field->put_EnableControl(1, 0);
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  unsigned short pictures = 0;
  container->GetNrOfPictures(&pictures, 0);
  // The expectation is taken from the container and not written as a constant, so it holds for a
  // design with pictures and for one without.
  EXPECT_EQ(field->pictureRequirementMet(), pictures > 0);
}

// The front end on the SF600 simulator, created from the settings as the program does.
class Measured : public OnDesign {
 protected:
  static void SetUpTestSuite() {
    OnDesign::SetUpTestSuite();
    ASSERT_TRUE(veyra::test::prepareSpectroFolders(HUEMARK_DRIVER_DIR));
  }
  // The published instrument is withdrawn before the field is detached and the design destroyed,
  // and before the simulator member goes.
  void TearDown() override {
    DllReleaseLumetra();
    OnDesign::TearDown();
  }
  // Measures the sample and lets the event reach the user-interface thread.
  void measure(ISpectroPhotoMeter* spectro, float level) { veyra::test::measure(sim, spectro, level); }
  veyra::test::Sf600Simulator sim;
};

TEST_F(Measured, ThePipetteButtonTakesOneMeasurement) {
  const ComPtr<ISpectroPhotoMeter> spectro = veyra::test::calibratedFrontEnd(sim);
  ASSERT_TRUE(spectro);
  // Publishing comes before the click, since the pipette button can only turn to an instrument
  // that is already there.
  DllSetLumetra(spectro.Get());
  show();
  field->SetPattern(design.Get());
  take();
  QTest::mouseClick(field->pipetteButton(), Qt::LeftButton);
  measure(spectro.Get(), 40.0f);
  unsigned long rgb = 0;
  // Asked from the instrument after the measurement, so the test checks the handing over and not
  // the conversion to RGB.
  spectro->GetRGBColor(&rgb);
  EXPECT_EQ(take(), QStringList{QStringLiteral("a changed %1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'))});
  // A different level, so that a second measurement wrongly taken would show as another colour.
  // The variable rgb still holds the first one for the last check.
  measure(spectro.Get(), 70.0f);
  EXPECT_TRUE(take().isEmpty()) << "the field let the instrument go after one";
  unsigned long shown = 0;
  field->get_color(&shown);
  EXPECT_EQ(shown, rgb & 0xFFFFFF);
}

using veyra::test::toD50;
using veyra::test::transicc;

// Uses no fixture, so it prepares the process itself. The first loop goes from the field's colour
// to XYZ, the second from XYZ to the colour.
TEST(SingleColourConversion, ColourAndXyzAgreeWithTransiccOnSrgb) {
  veyra::test::prepareDesignProcess();
  const QString srgb = QString::fromLatin1(veyra::colour_conversion::kDefaultMonitorProfile);
  QWidget host;
  QStringList log;
  CSingleColorCtrl* f = makeField(&host, &log, "c", QRect(0, 0, 60, 20));
  // Blue is the high byte: 0x00996633 means red 0x33, green 0x66 and blue 0x99. White, a dark red
  // and a green follow.
  for (const COLORREF c : {0x00996633u, 0x00FFFFFFu, 0x00000080u, 0x0000C000u}) {
    f->put_color(c);
    double x = 0, y = 0, z = 0;
    f->GetColorXYZ(&x, &y, &z);
    const auto oracle = transicc(srgb, "*XYZ", {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)});
    // Leaves the test at the first colour, so the way back is skipped as well; there a missing
    // answer is therefore a failure.
    if (!oracle) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    // Little CMS works with XYZ relative to D50, so the field's values are brought to that white
    // before they are compared.
    const auto d50 = toD50(x, y, z);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(d50[i], (*oracle)[i], 0.05) << std::hex << c << " " << i;
  }
  // And back: an XYZ becomes the colour transicc gives, each channel truncated.
  for (const std::array<double, 3> xyz : {std::array<double, 3>{20, 21, 22}, {30, 25, 15}, {12, 14, 25}}) {
    f->SetColorXYZ(xyz[0], xyz[1], xyz[2]);
    unsigned long c = 0;
    f->get_color(&c);
    const auto rgb = transicc("*XYZ", srgb, toD50(xyz[0], xyz[1], xyz[2]));
    ASSERT_TRUE(rgb);
    const int channels[3] = {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
    // The oracle's value is cut to an integer too, so 51.9 counts as 51. One step of tolerance
    // remains for values close to a whole number, where a tiny difference changes the result of
    // the cut.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(channels[i], int((*rgb)[i]) & 0xFF, 1) << xyz[0] << " " << i;
  }
}

}  // namespace
}  // namespace single_color_design_test
}  // namespace veyra::controls::huemark::test
