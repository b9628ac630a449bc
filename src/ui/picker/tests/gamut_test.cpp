// The gamut outlines of the colour plane on real profiles: colord's sRGB as the monitor,
// ghostscript's default_cmyk.icc as a Lab printer's ICC profile (through a fake printer
// manager) and as a design's embedded CMYK profile. Every traced point round trips through
// transicc within the tolerance and a point 0.5 further out does not; own printer tables give
// their slices; a printer change reloads only what changed and is told either way.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "colour/icc/icc_manager.h"
#include "framework/scope_exit.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/memory.h"
#include "services/service_registry/process_values.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/own_printer_profile.h"
#include "testsupport/test_design.h"
#include "testsupport/transicc.h"
#include "ui/picker/color_picker_ctrl.h"

namespace veyra::picker::test {
namespace gamut_test {
namespace {

using Lab = std::array<double, 3>;
// A system file. Where it is missing, cmykBytes() returns an empty array, which the device-profile
// test asserts against before it goes on.
constexpr char kCmyk[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
constexpr double kTolerance = 2.0;

double deltaE(const Lab& a, const Lab& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Little CMS works with Y = 1 for white and this code with 100, hence the division before and the
// multiplication after. The monitor's way back uses this; the device profile's uses the fixed
// matrices below.
std::array<double, 3> fromD50(const std::array<double, 3>& d50) {
  const cmsCIEXYZ w65{0.94811, 1.0, 1.07304};
  const cmsCIEXYZ in{d50[0] / 100.0, d50[1] / 100.0, d50[2] / 100.0};
  cmsCIEXYZ out;
  cmsAdaptToIlluminant(&out, cmsD50_XYZ(), &w65, &in);
  return {out.X * 100.0, out.Y * 100.0, out.Z * 100.0};
}

// Goes through float because LabToXYZ takes float, so the reference starts from the same rounded
// numbers as the outline code.
std::array<double, 3> xyzOf(const Lab& lab) {
  const float l[3] = {float(lab[0]), float(lab[1]), float(lab[2])};
  float xyz[3];
  LabToXYZ(l, xyz);
  return {xyz[0], xyz[1], xyz[2]};
}

Lab labOf(const std::array<double, 3>& xyz) {
  const float x[3] = {float(xyz[0]), float(xyz[1]), float(xyz[2])};
  float lab[3];
  XYZToLab(x, lab);
  return {lab[0], lab[1], lab[2]};
}

// The Bradford matrices of the device-profile test, rows X', Y', Z'; negatives become 0.
std::array<double, 3> bradford(const double m[3][3], const std::array<double, 3>& v) {
  std::array<double, 3> out{};
  for (int r = 0; r < 3; ++r) out[r] = std::max(0.0, m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2]);
  return out;
}
// The same numbers as in plane_gamut.cpp. They must stay equal, or the reference and the traced
// outline would adapt colours differently and disagree at the edge.
constexpr double kToD50[3][3] = {{1.0478414, 0.022895556, -0.050200988},
                                 {0.029547745, 0.99050653, -0.017072232},
                                 {-0.009250959, 0.015072368, 0.7517178}};
constexpr double kToD65[3][3] = {{0.95555156, -0.023050644, 0.06328985},
                                 {-0.028292544, 1.0099182, 0.021046786},
                                 {0.012326707, -0.020533103, 1.3306433}};

// Chooses which way a colour takes to the device and back: Lab directly for the printer, adapted
// XYZ for the monitor and the device profile.
enum class Oracle { Monitor, Printer, Profile };

// The round-trip colour differences of the points by transicc, one run each way.
std::optional<std::vector<double>> roundTrips(Oracle oracle, const std::vector<Lab>& labs) {
  std::vector<std::array<double, 3>> in;
  const QString srgb = QString::fromLatin1(colour_conversion::kDefaultMonitorProfile),
                cmyk = QString::fromLatin1(kCmyk);
  std::vector<Lab> back;
  // The printer needs no white adaptation, as Lab goes in and comes out. Intent 3 is absolute
  // colorimetric in Little CMS.
  if (oracle == Oracle::Printer) {
    const auto device = veyra::test::transiccLines<4>("*Lab", cmyk, labs, 3);
    if (!device) return std::nullopt;
    const auto returned = veyra::test::transiccLines<3>(cmyk, "*Lab", *device, 3);
    if (!returned) return std::nullopt;
    back = *returned;
  } else if (oracle == Oracle::Monitor) {
    for (const Lab& l : labs) {
      const auto xyz = xyzOf(l);
      in.push_back(veyra::test::toD50(xyz[0], xyz[1], xyz[2]));
    }
    const auto rgb = veyra::test::transiccLines<3>("*XYZ", srgb, in, 1);
    if (!rgb) return std::nullopt;
    // The monitor cannot show values outside 0 to 255. Left unclipped, they could come back nearly
    // unchanged, and a colour beyond the gamut would pass as inside.
    auto clipped = *rgb;
    for (auto& c : clipped)
      for (double& v : c) v = std::clamp(v, 0.0, 255.0);
    const auto returned = veyra::test::transiccLines<3>(srgb, "*XYZ", clipped, 1);
    if (!returned) return std::nullopt;
    for (const auto& x : *returned) back.push_back(labOf(fromD50(x)));
  } else {
    for (const Lab& l : labs) in.push_back(bradford(kToD50, xyzOf(l)));
    // Read at the time of the call, so that the reference follows the intent the test has set; a
    // fixed number here could trace a different gamut.
    const int intent = DllGetRenderingIntent();
    const auto device = veyra::test::transiccLines<4>("*XYZ", cmyk, in, intent);
    if (!device) return std::nullopt;
    const auto returned = veyra::test::transiccLines<3>(cmyk, "*XYZ", *device, intent);
    if (!returned) return std::nullopt;
    for (const auto& x : *returned) back.push_back(labOf(bradford(kToD65, x)));
  }
  std::vector<double> d;
  // Results are paired with their inputs by position, so the returned lines must keep the order of
  // labs.
  for (std::size_t i = 0; i < labs.size(); ++i) d.push_back(deltaE(labs[i], back[i]));
  return d;
}

QByteArray cmykBytes() {
  QFile f(QString::fromLatin1(kCmyk));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GamutTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    // The accessor is in place before the application object is announced, and TearDown undoes
    // both in reverse order.
    icc::SetPrinterMgrAccessor([](CVeyraAppItf* a) { return a->GetPrinterMgr(); });
    mgr = makeComObject<veyra::test::FakePrinterMgr>();
    app = std::make_unique<veyra::test::FakeAppItf>(mgr.Get());
    DllSetVeyraAppItf(app.get());
  }
  void TearDown() override {
    // The library was given a plain pointer to app, so it has to be taken back before the fixture
    // destroys the object.
    DllSetVeyraAppItf(nullptr);
    icc::SetPrinterMgrAccessor(nullptr);
  }
  // The walk's centre by the oracle: the first in-gamut probe at radius 0.5, 2.5 .. 62.5 of
  // the first angle that has one.
  std::optional<std::pair<double, double>> centre(Oracle oracle, double L) {
    // Each angle sends its 32 probes in one run of transicc, because starting the tool for every
    // probe would be slow. The search ends at the first angle with a probe inside.
    for (int degrees = 0; degrees < 360; degrees += 2) {
      std::vector<Lab> probes;
      for (double r = 0.5; r <= 62.5; r += 2)
        probes.push_back({L, r * std::cos(degrees * M_PI / 180), r * std::sin(degrees * M_PI / 180)});
      const auto d = roundTrips(oracle, probes);
      if (!d) return std::nullopt;
      for (std::size_t i = 0; i < probes.size(); ++i)
        if ((*d)[i] <= kTolerance) return std::make_pair(probes[i][1], probes[i][2]);
    }
    return std::nullopt;
  }
  // Each traced point within the tolerance (less what transicc's arithmetic differs by),
  // and the point 0.5 further out on its ray from the centre beyond it.
  void checkOutline(Oracle oracle, double L, const Outline& outline) {
    SCOPED_TRACE(testing::Message() << "L " << L);
    // Rules out an empty or very short outline, which would pass the counts below without proving
    // anything.
    ASSERT_GT(outline.size(), 100u);
    const auto c = centre(oracle, L);
    if (!c) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    const double ca = c->first, cb = c->second;
    std::vector<Lab> on, out;
    for (const QPoint& p : outline) {
      // r is the distance from the centre, used to make a step of 0.5 along the ray. With the
      // centre at 0, 0 the point 30, 40 has r = 50 and moves by 0.3, 0.4 to 30.3, 40.4.
      const double a = p.x() / 1000.0, b = p.y() / 1000.0, r = std::hypot(a - ca, b - cb);
      on.push_back({L, a, b});
      out.push_back({L, a + 0.5 * (a - ca) / r, b + 0.5 * (b - cb) / r});
    }
    const auto dOn = roundTrips(oracle, on), dOut = roundTrips(oracle, out);
    if (!dOn || !dOut) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    int inside = 0, beyond = 0;
    for (std::size_t i = 0; i < on.size(); ++i) {
      // A point on the outline may differ by up to 2.25, but the outer point gets no such
      // allowance and must exceed 2.0. The two checks together hold the edge from both sides.
      if ((*dOn)[i] <= kTolerance + 0.25) ++inside;
      if ((*dOut)[i] > kTolerance) ++beyond;
    }
    EXPECT_EQ(inside, int(on.size()));
    EXPECT_EQ(beyond, int(on.size())) << "a point 0.5 further out leaves the gamut";
  }

  ComPtr<veyra::test::FakePrinterMgr> mgr;
  // Declared after mgr and so destroyed before it, since it was built with the manager's pointer.
  std::unique_ptr<veyra::test::FakeAppItf> app;
};

TEST_F(GamutTest, MonitorOutlinesRoundTripThroughSrgb) {
  CPlaneGamut gamut;
  gamut.create();
  ASSERT_TRUE(gamut.monitorAvailable());
  // Three lightness levels give outlines of different shape, so an error tied to one level does
  // not go unnoticed.
  for (double L : {30.0, 50.0, 70.0}) checkOutline(Oracle::Monitor, L, gamut.monitorOutline(L, kTolerance));
}

TEST_F(GamutTest, LabPrinterOutlinesRoundTripThroughItsProfile) {
  mgr->addPrinter(QString::fromLatin1(kCmyk), true);
  mgr->setLastUsed(0);
  CPlaneGamut gamut;
  gamut.create();
  EXPECT_TRUE(gamut.loadPrinter(mgr.Get()));
  ASSERT_TRUE(gamut.printsLab());
  ASSERT_TRUE(gamut.printerAvailable());
  EXPECT_FALSE(gamut.ownPrinterProfile());
  // printerOutline() takes lightness from 0 to 1 and multiplies it by 100 for the walk, so 30 is
  // passed as 0.3.
  for (double L : {30.0, 50.0, 70.0}) checkOutline(Oracle::Printer, L, gamut.printerOutline(L / 100.0, kTolerance));
  EXPECT_FALSE(gamut.loadPrinter(mgr.Get())) << "the same printer and profile load nothing";
}

// Relative colorimetric: a perceptual round trip has no sharp edge to find 0.5 beyond.
TEST_F(GamutTest, DeviceProfileOutlinesRoundTripThroughTheBradfordMatrices) {
  const int intent = DllGetRenderingIntent();
  DllSetRenderingIntent(1);
  // The intent is global to the process. The guard restores it even when an ASSERT leaves the test
  // early.
  const ScopeExit restore([intent] { DllSetRenderingIntent(intent); });
  const QByteArray bytes = cmykBytes();
  ASSERT_FALSE(bytes.isEmpty());
  // create() is not called, because a device profile uses its own pair of colour objects and not
  // the test object.
  CPlaneGamut gamut;
  EXPECT_TRUE(gamut.profileOutline(50, kTolerance).empty()) << "without a profile";
  gamut.setProfile(QStringLiteral("press.icc"), bytes.constData(), int(bytes.size()));
  ASSERT_TRUE(gamut.hasProfile());
  for (double L : {30.0, 50.0, 70.0}) checkOutline(Oracle::Profile, L, gamut.profileOutline(L, kTolerance));
}

TEST_F(GamutTest, AProfileCutInHalfIsRefusedAndLeavesNoOutline) {
  const QByteArray bytes = cmykBytes();
  CPlaneGamut gamut;
  // Half the data may fail while it is opened or in the trial round trip of a grey; either way
  // setProfile() throws and undoes its work.
  EXPECT_THROW(gamut.setProfile(QStringLiteral("half.icc"), bytes.constData(), int(bytes.size() / 2)), CVeyraException);
  EXPECT_FALSE(gamut.hasProfile());
  EXPECT_TRUE(gamut.profileName().isEmpty()) << "the same name may be given again";
  EXPECT_TRUE(gamut.profileOutline(50, kTolerance).empty());
  // This would return early and leave no profile if the failed attempt had kept the name.
  gamut.setProfile(QStringLiteral("half.icc"), bytes.constData(), int(bytes.size()));
  EXPECT_TRUE(gamut.hasProfile());
}

// Slices by round(count x c1), clamped at both ends; the last runs to the last triple.
TEST_F(GamutTest, OwnPrinterTablesGiveTheirSlicesAndRefuseBrokenStarts) {
  CPlaneGamut gamut;
  // Slice 0: two triples, slice 1: one, slice 2: three and two stray values.
  const std::vector<double> values = {10, 1, 2, 10, 3, 4, 50, 5, 6, 90, 7, 8, 90, 9, 10, 90, 11, 12, 0.5, 0.5};
  // Starts count single values, not triples: 6 is the value after two triples, and 9 the value
  // after three.
  ASSERT_TRUE(gamut.takeTable(values, {0, 6, 9}, "own.icc"));
  struct Row {
    double c1;
    Outline want;
  };
  // Three slices: -0.2 gives -0.6, rounds to -1 and is clamped to 0; 0.4 gives 1.2 and slice 1;
  // 1.7 gives 5.1 and is clamped to 2. The last slice stops at value 18, as the two values left
  // make no triple.
  const Row rows[] = {
      {0.0, {{1000, 2000}, {3000, 4000}}},
      {-0.2, {{1000, 2000}, {3000, 4000}}},  // below 0 after SetNormalizedColor
      {0.4, {{5000, 6000}}},
      {1.0, {{7000, 8000}, {9000, 10000}, {11000, 12000}}},
      {1.7, {{7000, 8000}, {9000, 10000}, {11000, 12000}}},
  };
  for (const Row& row : rows) EXPECT_EQ(gamut.printerOutline(row.c1, kTolerance), row.want) << row.c1;
  struct Broken {
    std::vector<unsigned int> starts;
  };
  // The first and third lists step back, and the second starts a slice at 21 of 20 values.
  for (const Broken& b : {Broken{{0, 9, 6}}, Broken{{0, 6, 21}}, Broken{{3, 0}}}) {
    EXPECT_FALSE(gamut.takeTable(values, b.starts, "own.icc"));
    // Empty at every lightness shows that a refusal also drops the good table loaded before.
    for (double c1 : {0.0, 0.5, 1.0}) EXPECT_TRUE(gamut.printerOutline(c1, kTolerance).empty());
  }
}

// A profile the colour component wrote: the plane's outline is the slice of its own table.
TEST_F(GamutTest, AnOwnPrinterProfileGivesExactlyItsSlicePoints) {
  QTemporaryDir dir;
  const QString own = veyra::test::writeOwnPrinterProfile(dir.path());
  ASSERT_FALSE(own.isEmpty());
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId));
  ComPtr<ITREVOProfileIO> io;
  ASSERT_EQ(queryInterface(icc.Get(), &io), S_OK);
  int count = 0, slices = 0;
  double* values = nullptr;
  unsigned int* starts = nullptr;
  // Reads the table directly from the file through the component, so the expected points do not
  // depend on CPlaneGamut.
  ASSERT_EQ(io->LoadProfile(own, nullptr, nullptr, &count, &values, &slices, &starts, nullptr, nullptr, nullptr), S_OK);
  icc->ReleaseAllInterfaces();
  // More than two slices are needed for the first, the middle and the last to be different ones.
  ASSERT_GT(slices, 2);
  mgr->addPrinter(own);
  mgr->setLastUsed(0);
  CPlaneGamut gamut;
  gamut.create();
  ASSERT_TRUE(gamut.loadPrinter(mgr.Get()));
  EXPECT_TRUE(gamut.ownPrinterProfile());
  for (int slice : {0, 1, slices / 2, slices - 1}) {
    SCOPED_TRACE(slice);
    Outline want;
    // The last slice has no following start, so it ends at the value count.
    const int end = slice + 1 < slices ? int(starts[slice + 1]) : count;
    for (int p = int(starts[slice]); p + 3 <= end; p += 3)
      want.push_back(QPoint(int(std::trunc(values[p + 1] * 1000)), int(std::trunc(values[p + 2] * 1000))));
    // Dividing by the slice count and multiplying again may land just beside the whole number; the
    // rounding in printerOutline() brings it back to the intended slice.
    EXPECT_EQ(gamut.printerOutline(double(slice) / slices, kTolerance), want);
  }
  CoTaskMemFree(values);
  CoTaskMemFree(starts);
}

TEST_F(GamutTest, OutlinesAreDrawnInTheirPensAndAPointAsTwoPixels) {
  CColorPickerCtrl plane;
  plane.resize(258, 258);
  plane.SetControlKind(CColorPickerCtrl::kPlane);
  plane.SetSliderComponent(0);
  // A single slice answers for every lightness, since any index is clamped to 0. takeTable() also
  // marks the printer as an own one, so no printer manager is involved.
  plane.gamut().takeTable({50, 20, -30}, {0}, "one.icc");
  plane.ShowPrinterGamut(true);
  plane.SetNormalizedColor(0.5, 0.5, 0.5, false);
  plane.buildImageNow();
  ASSERT_EQ(plane.outlines()[0], (Outline{{20000, -30000}}));
  const QImage& image = plane.planeImage();
  // The stored point is in thousandths; outlineX and outlineY turn it into a pixel of the 256
  // pixel wide plane. One point is drawn as black with white on its right, so one of them shows on
  // any background.
  const QPoint at(outlineX(20000, 256), outlineY(-30000, 256));
  EXPECT_EQ(image.pixel(at), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(at + QPoint(1, 0)), qRgb(255, 255, 255));
  // The monitor's outline, dash-dot, drawn over the plane; clipped instead it is not drawn
  // and the plane outside it takes the fill.
  plane.ShowPrinterGamut(false);
  plane.ShowMonitorGamut(true);
  plane.buildImageNow();
  const Outline monitor = plane.outlines()[1];
  ASSERT_GT(monitor.size(), 120u);
  int black = 0;
  // Each comparison adds 0 or 1. A third is enough, because the gaps of the dash-dot pen leave
  // some points without black.
  for (const QPoint& p : monitor) black += image.pixel(outlineX(p.x(), 256), outlineY(p.y(), 256)) == qRgb(0, 0, 0);
  EXPECT_GT(black, int(monitor.size()) / 3) << "a dash-dot line covers most of its points";
  plane.ClipToGamut(true);
  plane.buildImageNow();
  const QRgb fill = plane.palette().color(QPalette::Button).rgb();
  EXPECT_EQ(plane.planeImage().pixel(2, 2), fill) << "a* -126, b* 126 is outside sRGB";
  // Pixel rows run downwards while b* grows upwards, so row 128 belongs to step 255 - 128 = 127.
  // The packed colour has red in the low byte, which is why it is taken apart before qRgb.
  const unsigned long grey = plane.ColorAt(0.5, quantised(128, 256), quantised(127, 256), false);
  EXPECT_EQ(plane.planeImage().pixel(128, 128),
            qRgb(int(grey & 0xFF), int((grey >> 8) & 0xFF), int((grey >> 16) & 0xFF)));
}

// The printer manager's events reload what changed; the page hears of every event, queued.
TEST_F(GamutTest, APrinterChangeReloadsOnlyWhatChangedAndIsToldEitherWay) {
  // The printer exists but is not yet the last used one, so the plane starts with no printer
  // gamut.
  const int cmyk = mgr->addPrinter(QString::fromLatin1(kCmyk), true);
  CColorPickerCtrl plane;
  int told = 0;
  plane.printerReloaded = [&] { ++told; };
  plane.resize(120, 120);
  plane.SetControlKind(CColorPickerCtrl::kPlane);
  EXPECT_EQ(mgr->observerCount(), 2u) << "the plane and its colour object follow the printer";
  EXPECT_FALSE(plane.IsPrinterGamutAvailable());
  struct Row {
    std::function<void()> act;
    bool reloaded;
  };
  // Each change is followed by the same call again, which must be announced but reload nothing.
  // The final -1 means no printer, and that is a change as well.
  const Row rows[] = {
      {[&] { mgr->setLastUsed(cmyk); }, true},
      {[&] { mgr->setLastUsed(cmyk); }, false},
      {[&] { mgr->setProfile(cmyk, QString::fromLatin1(colour_conversion::kDefaultMonitorProfile)); }, true},
      {[&] { mgr->setProfile(cmyk, QString::fromLatin1(colour_conversion::kDefaultMonitorProfile)); }, false},
      {[&] { mgr->setLastUsed(-1); }, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(n);
    // The image is built anew for each row, so a null image afterwards can only come from this
    // row's action.
    plane.buildImageNow();
    row.act();
    EXPECT_EQ(plane.planeImage().isNull(), row.reloaded);
    // The notice is queued, so it arrives only when events are processed; the image is checked
    // before that because the reload happens at once.
    QCoreApplication::processEvents();
    // The count rises by one in every row, with or without a reload.
    EXPECT_EQ(told, ++n);
  }
}

TEST_F(GamutTest, TheSameProfileNameIsNotLoadedAgain) {
  const QByteArray bytes = cmykBytes();
  CColorPickerCtrl plane;
  plane.resize(60, 60);
  plane.SetControlKind(CColorPickerCtrl::kPlane);
  // The first load is a good one, so there is a profile and an image to keep or to lose below.
  plane.SetGamutProfile(QStringLiteral("press.icc"), bytes.constData(), int(bytes.size()));
  plane.buildImageNow();
  // The same name with damaged data: not read at all, so no failure and the image stays.
  EXPECT_NO_THROW(plane.SetGamutProfile(QStringLiteral("press.icc"), bytes.constData(), 200));
  EXPECT_FALSE(plane.planeImage().isNull());
  // A new name does get read, and 200 bytes are not enough for a profile. The failure also removes
  // press.icc, since both names share the same pair of colour objects, and the image built with it
  // goes too.
  EXPECT_THROW(plane.SetGamutProfile(QStringLiteral("other.icc"), bytes.constData(), 200), CVeyraException);
  EXPECT_TRUE(plane.planeImage().isNull());
  EXPECT_FALSE(plane.gamut().hasProfile());
}

}  // namespace
}  // namespace gamut_test
}  // namespace veyra::picker::test
