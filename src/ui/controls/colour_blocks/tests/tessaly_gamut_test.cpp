// The "M" and "P" marks on real profiles: colord's sRGB.icc for the monitor, a CMYK profile
// on the Lab printing path and an own printer profile written by the colour component, reached
// through a fake printer manager. Every entry's cached flags equal an oracle; a new printer
// profile clears the cache, the same one keeps it.
#include <lcms2.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "colour/icc/icc_manager.h"
#include "colour/icc/printer_grid.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "tessaly_fixture.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/own_printer_profile.h"
#include "testsupport/transicc.h"

namespace veyra::controls::colour_blocks::test {
namespace tessaly_gamut_test {
namespace {

constexpr char kCmyk[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
// Entries closer than this to the tolerance are left to the rounding of either side.
constexpr double kBoundary = 0.6;

double deltaE(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

std::array<double, 3> labOf(const ColorEntry& e) {
  const float xyz[3] = {e.x, e.y, e.z};
  float lab[3];
  XYZToLab(xyz, lab);
  return {lab[0], lab[1], lab[2]};
}

// The program's D50 XYZ (Y 100) back to its D65 ones.
std::array<double, 3> fromD50(const std::array<double, 3>& d50) {
  const cmsCIEXYZ w65{0.94811, 1.0, 1.07304};
  const cmsCIEXYZ in{d50[0] / 100.0, d50[1] / 100.0, d50[2] / 100.0};
  cmsCIEXYZ out;
  cmsAdaptToIlluminant(&out, cmsD50_XYZ(), &w65, &in);
  return {out.X * 100.0, out.Y * 100.0, out.Z * 100.0};
}

// The monitor's round trip by transicc: Lab to sRGB in whole 8-bit steps and back.
std::optional<double> monitorRoundTrip(const std::array<double, 3>& lab) {
  const float l[3] = {float(lab[0]), float(lab[1]), float(lab[2])};
  float xyz[3];
  LabToXYZ(l, xyz);
  const QString srgb = QString::fromLatin1(veyra::colour_conversion::kDefaultMonitorProfile);
  auto rgb = veyra::test::transicc("*XYZ", srgb, veyra::test::toD50(xyz[0], xyz[1], xyz[2]));
  if (!rgb) return std::nullopt;
  for (double& v : *rgb) v = std::clamp(std::round(v), 0.0, 255.0);
  const auto back = veyra::test::transicc(srgb, "*XYZ", *rgb);
  if (!back) return std::nullopt;
  const auto d65 = fromD50(*back);
  const float bx[3] = {float(d65[0]), float(d65[1]), float(d65[2])};
  float bl[3];
  XYZToLab(bx, bl);
  return deltaE(lab, {bl[0], bl[1], bl[2]});
}

// The Lab printer's round trip by transicc: Lab to the CMYK profile and back, absolute.
std::optional<double> printerRoundTrip(const std::array<double, 3>& lab) {
  const auto cmyk = veyra::test::transiccValues<4>("*Lab", kCmyk, lab, 3);
  if (!cmyk) return std::nullopt;
  const auto back = veyra::test::transiccValues<3>(kCmyk, "*Lab", *cmyk, 3);
  if (!back) return std::nullopt;
  return deltaE(lab, *back);
}

class GamutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prepareProcess(); }
  void SetUp() override {
    veyra::icc::SetPrinterMgrAccessor([](CVeyraAppItf* app) { return app->GetPrinterMgr(); });
    mgr = makeComObject<veyra::test::FakePrinterMgr>();
    app = std::make_unique<veyra::test::FakeAppItf>(mgr.Get());
    DllSetVeyraAppItf(app.get());
    host.resize(604, 344);
  }
  void TearDown() override {
    delete view;
    view = nullptr;
    DllSetVeyraAppItf(nullptr);
    veyra::icc::SetPrinterMgrAccessor(nullptr);
  }
  // A view of 60 colours, every block on one page.
  void makeView() {
    ITessalyCtrl* t = nullptr;
    ASSERT_EQ(createControl(CLSID_Tessaly, &host, iid_of<ITessalyCtrl>(), reinterpret_cast<void**>(&t)), S_OK);
    view = static_cast<CTessalyCtrl*>(t);
    view->setGeometry(0, 0, 604, 344);
    view->SetColumns(10);
    std::vector<ColorEntry> list;
    for (int i = 0; i < 60; ++i) {
      const float angle = float(i) * 0.9f, chroma = float(10 + (i * 7) % 100);
      list.push_back(entry("Test", QStringLiteral("G%1").arg(i), float(20 + (i * 13) % 70), chroma * std::cos(angle),
                           chroma * std::sin(angle)));
    }
    view->AddColors(list.data(), short(list.size()));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    paint();
  }
  void paint() {
    view->browser()->repaint();
    QCoreApplication::processEvents();
  }
  // The own printer profile: the grid of colord's sRGB as the printer's samples, its gamut
  // table from the CMYK printer's answers.
  QString ownProfile(const QString& folder) {
    const QString path = veyra::test::writeOwnPrinterProfile(folder);
    EXPECT_FALSE(path.isEmpty());
    return path;
  }

  ComPtr<veyra::test::FakePrinterMgr> mgr;
  std::unique_ptr<veyra::test::FakeAppItf> app;
  QWidget host;
  CTessalyCtrl* view = nullptr;
};

TEST_F(GamutTest, MonitorMarksEqualTransiccRoundTripsOnSrgb) {
  makeView();
  long available = 0;
  view->IsMonitorGamutAvailable(&available);
  EXPECT_EQ(available, 1) << "the monitor's gamut needs no printer";
  view->IsPrinterGamutAvailable(&available);
  EXPECT_EQ(available, 0);
  view->ShowMonitorable(1);
  view->ShowPrintable(1);  // no printer gamut: stays off
  paint();
  if (!veyra::test::hasTransicc()) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
  int in = 0, out = 0;
  for (const ColorEntry& e : view->grid().list) {
    ASSERT_EQ(e.monitorGamutChecked, 1);
    EXPECT_EQ(e.printerGamutChecked, 0);
    const auto d = monitorRoundTrip(labOf(e));
    ASSERT_TRUE(d);
    if (std::abs(*d - 2.0) < kBoundary) continue;
    EXPECT_EQ(e.inMonitorGamut, *d <= 2.0 ? 1 : 0) << drag::readText(e.colourName).toStdString() << " dE " << *d;
    (*d <= 2.0 ? in : out)++;
  }
  EXPECT_GT(in, 5);
  EXPECT_GT(out, 5) << "the colours reach beyond sRGB";
}

TEST_F(GamutTest, LabPrinterMarksEqualTransiccAndFollowTheProfile) {
  if (!QFile::exists(kCmyk)) GTEST_SKIP() << kCmyk << " is not installed";
  const int cmyk = mgr->addPrinter(QString::fromLatin1(kCmyk), true);
  mgr->setLastUsed(cmyk);
  makeView();
  long available = 0;
  view->IsPrinterGamutAvailable(&available);
  ASSERT_EQ(available, 1);
  view->ShowPrintable(1);
  paint();
  if (!veyra::test::hasTransicc()) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
  int in = 0, out = 0;
  for (const ColorEntry& e : view->grid().list) {
    ASSERT_EQ(e.printerGamutChecked, 1);
    const auto d = printerRoundTrip(labOf(e));
    ASSERT_TRUE(d);
    if (std::abs(*d - 2.0) < kBoundary) continue;
    EXPECT_EQ(e.inPrinterGamut, *d <= 2.0 ? 1 : 0) << drag::readText(e.colourName).toStdString() << " dE " << *d;
    (*d <= 2.0 ? in : out)++;
  }
  EXPECT_GT(in, 3);
  EXPECT_GT(out, 3);

  // The same printer and profile told again: the cache stays.
  auto& list = const_cast<std::vector<ColorEntry>&>(view->grid().list);
  list[0].inPrinterGamut = 7;
  mgr->setProfile(cmyk, QString::fromLatin1(kCmyk));
  EXPECT_EQ(list[0].inPrinterGamut, 7);
  EXPECT_EQ(list[0].printerGamutChecked, 1);

  // An own profile in its place: every entry cleared and tested again, against an
  // independent transform manager on the same profile.
  QTemporaryDir dir;
  const QString own = ownProfile(dir.path());
  mgr->setProfile(cmyk, own);
  EXPECT_EQ(list[0].printerGamutChecked, 0);
  EXPECT_EQ(list[0].monitorGamutChecked, 0);
  paint();
  ComPtr<IICC> oracle = createInstance<IICC>(GUID::parse(kICCClassId));
  ASSERT_EQ(oracle->TREVOSetDstProfileFromFile(own), S_OK);
  for (const ColorEntry& e : list) {
    ASSERT_EQ(e.printerGamutChecked, 1);
    auto lab = labOf(e);
    char outside = 0;
    ASSERT_EQ(oracle->IsOutOfPrinterGamut(lab.data(), 2.0, &outside), S_OK);
    EXPECT_EQ(e.inPrinterGamut, outside ? 0 : 1) << drag::readText(e.colourName).toStdString();
  }
  oracle->ReleaseAllInterfaces();

  // A printer without a profile: no printer gamut, its marks off.
  mgr->setProfile(cmyk, QString());
  view->IsPrinterGamutAvailable(&available);
  EXPECT_EQ(available, 0);
  view->IsMonitorGamutAvailable(&available);
  EXPECT_EQ(available, 1);
}

}  // namespace
}  // namespace tessaly_gamut_test
}  // namespace veyra::controls::colour_blocks::test
