// Validity flags: screens against stored calibrations, through the real module manager and
// output devices of different capabilities.
#include <functional>

#include "framework/interfaces/module_mgr.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/calibrator_fixture.h"

using namespace veyra::calibration::test;

namespace {

// Holds the arguments that say what the screen is for, apart from its parameters. The defaults are
// the plain case: a resolution of 0 makes output sizes compare exactly, and both flags at 0 leave
// the raster and dot bits open to clearing by the device.
struct Use {
  double resForSize = 0;
  char forRastering = 0, forDotGenerating = 0;
  QString description = QStringLiteral("rotary cotton");
};

// Takes the calibration by value because the curve argument is a pointer to non-const values,
// which data() of a const vector would not give. The result pointer goes through unchanged, so a
// test can hand over null.
HRESULT validity(ICalibrator* c, Calibration g, const Use& u, unsigned long long* word) {
  return c->GetValidityFlags(
      g.customer, g.name, u.description, g.screenType, g.device, g.deviceName, g.mesh, g.angle, g.size, g.mode, g.corr,
      g.level, g.formFactor, g.dotFile, g.hres, g.vres, g.approved, g.minDev, g.maxDev, g.minDen, g.maxDen,
      g.curve.data(), static_cast<unsigned int>(g.curve.size()), g.useParameters, g.width, g.height, g.begin, g.beginY,
      g.circum, g.outputMode, g.speed, g.focus, g.power, g.depth, g.pulse, g.flexoDepth, g.flexoFirst, g.flexoPlateau,
      g.flexoAngle, g.distortX, g.distortY, g.flags, g.material, g.thickness, g.engraving, g.medium, word, g.status,
      u.resForSize, u.forRastering, u.forDotGenerating);
}

// Gives exactly 255 points, the shortest stored curve that a single given point can be compared
// with. The last one is 254 * 3 = 762, well away from the 1 that the mismatching case gives.
std::vector<unsigned short> identityCurve() {
  std::vector<unsigned short> c(255);
  for (unsigned short i = 0; i < 255; ++i) c[i] = static_cast<unsigned short>(i * 3);
  return c;
}

// GetValidityFlags fetches the module manager through a global function and not as an argument, so
// the fixture has to publish it for the tests and withdraw it again afterwards.
class ValidityFlagsTest : public CalibratorTest {
 protected:
  // Set before the first test of the suite, and so ahead of the LoadPlugIns call in useDevice.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(CALIBRATION_TEST_DEVICE_DIR)); }
  void SetUp() override {
    CalibratorTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before anything more is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    DllSetLogger(logger.Get());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
  }
  void TearDown() override {
    // The published manager is withdrawn before the fixture drops its own reference, and the base
    // class is torn down last because its SetUp ran first.
    DllReleaseModuleMgr();
    mgr = nullptr;
    DllReleaseLogger();
    CalibratorTest::TearDown();
  }
  // Publishes the module manager with the named device selected; an empty name publishes none.
  void useDevice(const QString& name) {
    // Withdrawing comes first, so a case with an empty name runs without a manager even when the
    // case before it had published one.
    DllReleaseModuleMgr();
    if (name.isEmpty()) return;
    // The manager is created once per test and kept between the cases, so switching devices costs
    // a selection and no second load of the plug-ins.
    if (!mgr) {
      CLSID clsid{};
      ASSERT_EQ(CLSIDFromProgID(QStringLiteral("Tamblin.ModuleMgr.1"), &clsid), S_OK);
      ASSERT_EQ(createInstance<IModuleMgr>(clsid, mgr.ReleaseAndGetAddressOf()), S_OK);
      // The substitute devices are not installed here: the load says so and goes on.
      (void)mgr->LoadPlugIns();
    }
    ASSERT_EQ(mgr->SelectCAMDevice(name), S_OK) << name.toStdString();
    // Published only once the device is selected, so the call under test finds the manager with
    // its device already chosen.
    DllSetModuleMgr(mgr.Get());
  }

  ComPtr<veyra::test::FakeLogger> logger = makeComObject<veyra::test::FakeLogger>();
  ComPtr<IGeneralSettings> settings;
  ComPtr<IModuleMgr> mgr;
};

// The shifted 1 has to be 64 bits wide: flags go up to bit 43, and shifting a 32-bit int that far
// is undefined.
constexpr unsigned long long bit(int n) { return 1ull << n; }

// Both calibrations start from the same defaults, so a change states only what differs or what has
// to be set on both sides. The expected value is the whole word, which makes an unexpected extra
// bit fail as well.
struct Case {
  const char* what;
  std::function<void(Calibration& stored, Calibration& given, Use& use)> change;
  const char* device;  // "" for no module manager
  unsigned long long expected;
};

// The stored calibration as most cases want it: digitally engraved, rastered on the fly.
void digital(Calibration& s, Calibration& g) { s.engraving = g.engraving = EngravingMode_Digital; }

TEST_F(ValidityFlagsTest, ScreensAgainstStoredCalibrationsGiveTheFlagsOfTheirDevice) {
  const Case cases[] = {
      {"equal parameters", [](Calibration&, Calibration&, Use&) {}, "", 0},
      {"equal parameters on a laser", [](Calibration&, Calibration&, Use&) {}, "Full Laser", 0},
      {"another description", [](Calibration&, Calibration&, Use& u) { u.description = QStringLiteral("new"); }, "", 0},
      {"a stored flexo angle below ten compares as ten",
       [](Calibration& s, Calibration& g, Use& u) {
         // The stored 5 is raised to 10 when it is read back, so the difference from the given 10
         // is 0.
         s.flexoAngle = 5.0f;
         g.flexoAngle = 10.0f;
         u.forDotGenerating = 1;
       },
       "", 0},
      {"a flexo angle beyond its tolerance",
       [](Calibration& s, Calibration& g, Use& u) {
         s.flexoAngle = 5.0f;
         // Measured from the raised 10, this is 1.5 degrees away. The dot generating flag below
         // has the flexo values compared whatever the stored status, and keeps their bits from
         // being cleared.
         g.flexoAngle = 11.5f;
         u.forDotGenerating = 1;
       },
       "", bit(33)},
      {"two-level rasters compare rounded levels and never the curve",
       [](Calibration& s, Calibration& g, Use& u) {
         s.mode = g.mode = RasterMode_2Level;
         // 49.6 + 0.5 and 50.4 + 0.5 both cut down to 50, so the levels agree.
         s.level = 49.6f;
         g.level = 50.4f;
         g.curve = {1, 2, 3};
         u.forRastering = 1;
       },
       "", 0},
      {"two-level rasters with another level",
       [](Calibration& s, Calibration& g, Use& u) {
         s.mode = g.mode = RasterMode_2Level;
         s.level = 49.6f;
         // 50.6 + 0.5 cuts down to 51 against the stored 50.
         g.level = 50.6f;
         u.forRastering = 1;
       },
       "", bit(9)},
      {"widths one output step apart",
       [](Calibration& s, Calibration& g, Use& u) {
         s.width = 100.0f;
         g.width = 100.3f;
         // At 2 steps per unit the widths become 200 and 201 whole steps, and a difference of one
         // step is accepted.
         u.resForSize = 2.0;
       },
       "", 0},
      {"widths without a resolution",
       [](Calibration& s, Calibration& g, Use&) {
         // The same pair of widths with the resolution left at 0 is compared exactly, so the 0.3
         // counts.
         s.width = 100.0f;
         g.width = 100.3f;
       },
       "", bit(21)},
      {"power of a sleeve of the default material",
       [](Calibration& s, Calibration& g, Use&) {
         // The stored 0x08 is what has the power compared at all; without it bit 26 could not
         // appear in this case or the next.
         s.flags = g.flags = 0x08;
         s.medium = g.medium = PrintMedium_Sleeve;
         s.material = g.material = QStringLiteral("Default material");
         g.power = s.power + 1;
       },
       "", bit(26)},
      {"power of a sleeve of its own material",
       [](Calibration& s, Calibration& g, Use&) {
         s.flags = g.flags = 0x08;
         s.medium = g.medium = PrintMedium_Sleeve;
         // Any material name other than the default one makes the sleeve's power difference go
         // unreported.
         s.material = g.material = QStringLiteral("Cork");
         g.power = s.power + 1;
       },
       "", 0},
      {"power on a laser that cannot adjust it",
       [](Calibration& s, Calibration& g, Use&) {
         s.flags = g.flags = 0x08;
         // A medium other than a sleeve keeps the material rule out of play, so only the laser's
         // state decides whether bit 26 stays.
         s.medium = g.medium = PrintMedium_Other;
         g.power = s.power + 1;
       },
       "Rastering Laser", 0},
      {"power on a laser that can",
       [](Calibration& s, Calibration& g, Use&) {
         s.flags = g.flags = 0x08;
         s.medium = g.medium = PrintMedium_Other;
         g.power = s.power + 1;
       },
       "Full Laser", bit(26)},
      {"focus on a laser the user cannot focus", [](Calibration& s, Calibration& g, Use&) { g.focus = s.focus + 1; },
       "Rastering Laser", 0},
      {"focus on a laser the user can focus", [](Calibration& s, Calibration& g, Use&) { g.focus = s.focus + 1; },
       "Full Laser", bit(25)},
      {"both device kinds", [](Calibration&, Calibration& g, Use&) { g.device = TypeOfOutputDevice_Both; }, "", 0},
      {"the other device kind", [](Calibration&, Calibration& g, Use&) { g.device = TypeOfOutputDevice_NoneEndless; },
       "", bit(1)},
      {"no pre-processing clears every raster field",
       [](Calibration&, Calibration& g, Use&) {
         // The changed status is itself a difference and keeps bit 29, while the same status
         // clears the bits of the raster fields changed below.
         g.status = ProductionPreProcessing_None;
         g.angle += 1, g.size += 1, g.hres += 1, g.vres += 1, g.level += 1;
         g.corr = RasterCorr_None;
         g.minDev += 1, g.maxDev += 1, g.minDen += 1, g.maxDen += 1;
         g.curve = {7};
         g.dotFile = QStringLiteral("other.dat");
       },
       "Full Laser", bit(29)},
      {"a raster angle rastered on the fly",
       [](Calibration& s, Calibration& g, Use&) {
         // Digital engraving ties the outcome to the device's on-the-fly rastering; analog
         // engraving is tied to a separate capability.
         digital(s, g);
         s.status = g.status = ProductionPreProcessing_Rasterize;
         g.angle += 1;
       },
       "Rastering Laser", bit(5)},
      {"a raster angle on a device that cannot raster",
       [](Calibration& s, Calibration& g, Use&) {
         digital(s, g);
         s.status = g.status = ProductionPreProcessing_Rasterize;
         g.angle += 1;
       },
       "Plain Engraver", 0},
      {"a raster angle the caller rasters itself",
       [](Calibration& s, Calibration& g, Use& u) {
         digital(s, g);
         s.status = g.status = ProductionPreProcessing_Rasterize;
         g.angle += 1;
         // With this flag the device's lack of rastering no longer matters, so the angle that the
         // case before saw cleared is reported.
         u.forRastering = 1;
       },
       "Plain Engraver", bit(5)},
      {"flexo depth generated on the fly",
       [](Calibration& s, Calibration& g, Use&) {
         // The stored status has the flexo values compared without the caller's dot generating
         // flag, which leaves the clearing to the device.
         s.status = g.status = ProductionPreProcessing_Rasterize_DotGenerate;
         g.flexoDepth += 1;
       },
       "Full Laser", bit(30)},
      {"flexo depth on a device without dots",
       [](Calibration& s, Calibration& g, Use&) {
         s.status = g.status = ProductionPreProcessing_Rasterize_DotGenerate;
         g.flexoDepth += 1;
       },
       "Plain Engraver", 0},
      {"one curve point against the last of the stored curve",
       [](Calibration& s, Calibration& g, Use& u) {
         s.curve = identityCurve();
         // The single point equals the stored 762. The rastering flag below keeps bit 17 from
         // being cleared, so the 0 expected here comes from the comparison itself.
         g.curve = {s.curve[254]};
         u.forRastering = 1;
       },
       "", 0},
      {"one other curve point",
       [](Calibration& s, Calibration& g, Use& u) {
         s.curve = identityCurve();
         g.curve = {1};
         u.forRastering = 1;
       },
       "", bit(17)},
      {"a galvano screen's mesh and its screen type",
       [](Calibration& s, Calibration& g, Use&) {
         s.medium = g.medium = PrintMedium_Screen;
         // Only the stored side becomes galvano, so the screen types differ and give bit 0, while
         // a stored galvano screen has its mesh left out.
         s.screenType = ScreenType_Galvano;
         g.mesh = s.mesh + 5;
       },
       "", bit(0)},
      {"a lacquer screen's mesh",
       [](Calibration& s, Calibration& g, Use&) {
         s.medium = g.medium = PrintMedium_Screen;
         s.screenType = g.screenType = ScreenType_Lack;
         g.mesh = s.mesh + 5;
         // Thickness and material are not compared for screens, so these two changes must leave no
         // trace beside the mesh.
         g.thickness += 1;
         g.material = QStringLiteral("Nickel");
       },
       "", bit(3)},
      {"another print medium", [](Calibration&, Calibration& g, Use&) { g.medium = PrintMedium_Other; }, "", bit(39)},
      {"a use-output-parameters flag given as 2", [](Calibration&, Calibration& g, Use&) { g.useParameters = 2; }, "",
       bit(18)},
      {"texts of one blank are no text",
       [](Calibration& s, Calibration& g, Use&) {
         s.deviceName.clear();
         g.deviceName = QStringLiteral(" ");
         s.material = QString();
         g.material = QStringLiteral(" ");
       },
       "", 0},
      {"texts differing in letter case",
       [](Calibration&, Calibration& g, Use&) { g.deviceName = g.deviceName.toUpper(); }, "", bit(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calibration stored, given;
    Use use;
    c.change(stored, given, use);
    ASSERT_EQ(save(calibrator.Get(), stored), S_OK);
    useDevice(QString::fromLatin1(c.device));
    // All bits start set, so a call that leaves the word alone, or only adds bits to it, cannot
    // pass.
    unsigned long long word = ~0ull;
    ASSERT_EQ(validity(calibrator.Get(), given, use, &word), S_OK);
    EXPECT_EQ(word, c.expected) << std::hex << word;
  }
}

// The word shows how far a call got: untouched when the stored calibration cannot be read, and
// holding the comparison when the device fails afterwards.
TEST_F(ValidityFlagsTest, FailuresLeaveTheWordAsTheirStepFoundIt) {
  Calibration k;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  unsigned long long word = 77;
  Calibration missing = k;
  missing.name = QStringLiteral("Missing");
  EXPECT_EQ(validity(calibrator.Get(), missing, {}, &word), E_FAIL);
  EXPECT_EQ(newestError(calibrator.Get()), 29);
  EXPECT_EQ(word, 77u);

  // A device that cannot tell its capabilities: the compared bits, none cleared.
  useDevice(QStringLiteral("Mute Device"));
  Calibration given = k;
  // Bit 1 is the telling one: a device that answers would have it cleared for this device kind, so
  // its presence shows that no clearing took place.
  given.device = TypeOfOutputDevice_Both;
  given.angle += 1;
  EXPECT_EQ(validity(calibrator.Get(), given, {}, &word), E_FAIL);
  EXPECT_EQ(word, bit(1) | bit(5));
  // The mute device would give E_FAIL too, so the error number below is what shows that the null
  // pointer was refused.
  EXPECT_EQ(validity(calibrator.Get(), given, {}, nullptr), E_FAIL);
  EXPECT_EQ(newestError(calibrator.Get()), 7);
}

}  // namespace
