// The simulation parameter window on a real simulation store (SQLite, or the run's PostgreSQL
// server): the difference marker's flags after one change from a saved process, each the
// store's bit for that value, and warning 43 for a stored printer or resolution that is not here.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/interfaces/screen_info.h"
#include "plugins/outputparams/simulation/tests/simulation_window_kit.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/simulation_store_fixture.h"

namespace veyra::outputparams {
namespace {

const QString kOxbrin = QStringLiteral("Weftorane Print to OXBRIN file");  // 254 dpi

class SimulationStoreWindow : public production::test::SimulationTest, protected test::SimulationWindowKit {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    SimulationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    DllSetSimulatorAccess(store.Get());
    printers->printer(printers->addPrinter(QString())).name = kOxbrin;
    printers->printer(printers->addPrinter(QString())).name = QStringLiteral("HP-old");
    open();
  }
  void TearDown() override {
    close();
    DllReleaseSimulatorAccess();
    SimulationTest::TearDown();
  }
  void storePrinter(const QString& name, double resolution) {
    ComPtr<IScreenInfoHeader> header;
    ASSERT_EQ(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    char allFit = 0;
    ASSERT_EQ(header->SetPrinterDriverName(name, resolution, 2, &allFit), S_OK);
  }
  // The warnings 43 told, each naming its printer.
  std::vector<QString> printerWarnings() const {
    std::vector<QString> out;
    for (const auto& m : texts->texts->messages)
      if (m.kind == QStringLiteral("custom") && m.text.endsWith(QLatin1String("(Warning 43)"))) out.push_back(m.text);
    return out;
  }
};

struct Change {
  const char* what;
  std::uint64_t flags;  // the store's bit for the value
  std::function<void(CSimulationParameterDialog*, RasterSimulationValues&)> apply;
};

// The window's values saved as a process match it; then each change alone sets its bit, shows
// the marker and the no-match status, and lists its line.
TEST_F(SimulationStoreWindow, OneChangeFromTheSavedProcessSetsTheStoresBitForIt) {
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  RasterSimulationValues saved = d->rasterPage()->GetValues();
  saved.structure = 1, saved.mode = RasterMode_CrossLine, saved.angle = 30, saved.size = 20;
  saved.randomLow = 3, saved.randomHigh = 200;
  d->rasterPage()->SetValues(saved);
  d->contourPage()->SetValues(1, 0.5);
  d->spotSizeList()->setCurrentIndex(2);
  ASSERT_EQ(d->library()->SaveProcess(QStringLiteral("Acme"), QStringLiteral("Proof")), 0);
  EXPECT_EQ(d->validityFlags(), 0u);
  EXPECT_TRUE(d->matches());
  EXPECT_FALSE(d->control(CSimulationParameterDialog::Differences)->isVisible());

  const std::vector<Change> changes = {
      {"the structure off", 0x10, [](auto*, auto& v) { v.structure = 0; }},
      {"the light random value", 0x20, [](auto*, auto& v) { v.randomLow = 4; }},
      {"the dark random value", 0x40, [](auto*, auto& v) { v.randomHigh = 199; }},
      {"the spot size", 0x80, [](auto* w, auto&) { w->spotSizeList()->setCurrentIndex(5); }},
      {"the raster mode", 0x100, [](auto*, auto& v) { v.mode = RasterMode_Hexagon; }},
      {"the angle", 0x200, [](auto*, auto& v) { v.angle = 31; }},
      {"the size", 0x400, [](auto*, auto& v) { v.size = 21; }},
      {"the contour off", 0x4000, [](auto* w, auto&) { w->contourPage()->SetValues(0, 0.5); }},
      {"the widening", 0x8000, [](auto* w, auto&) { w->contourPage()->SetValues(1, 0.75); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    d->library()->LoadProcess(QStringLiteral("Acme"), QStringLiteral("Proof"));
    ASSERT_EQ(d->validityFlags(), 0u);
    RasterSimulationValues v = d->rasterPage()->GetValues();
    c.apply(d, v);
    d->rasterPage()->SetValues(v);
    d->CheckAgainstProcess();
    EXPECT_EQ(d->validityFlags(), c.flags);
    EXPECT_FALSE(d->matches());
    EXPECT_FALSE(d->control(CSimulationParameterDialog::Differences)->isHidden());
  }
  // A name the store does not know: flag 1, whatever the values.
  d->SetLoadedNames(QStringLiteral("Acme"), QStringLiteral("Unknown"));
  d->CheckAgainstProcess();
  EXPECT_EQ(d->validityFlags(), 1u);
  EXPECT_FALSE(d->matches());
}

struct StoredPrinter {
  const char* what;
  QString name;
  double resolution;
  bool warned;
};

std::ostream& operator<<(std::ostream& o, const StoredPrinter& c) { return o << c.what; }

class StoredPrinterCase : public SimulationStoreWindow, public ::testing::WithParamInterface<StoredPrinter> {};

// A stored printer or resolution that is not here, or only the beginning of one: warning 43
// once, the first printer and its last resolution. An exact one is taken without a word.
TEST_P(StoredPrinterCase, AMissingPrinterOrResolutionIsWarnedOfOnce) {
  const StoredPrinter& c = GetParam();
  storePrinter(c.name, c.resolution);
  CSimulationParameterDialog* d = shown(2);
  ASSERT_TRUE(d);
  ASSERT_EQ(printerWarnings().size(), c.warned ? 1u : 0u);
  if (c.warned) {
    EXPECT_TRUE(printerWarnings()[0].startsWith(
        QStringLiteral("The design's simulation printer \"%1\" at %2 dpi").arg(c.name).arg(c.resolution)))
        << printerWarnings()[0].toStdString();
  }
  // The window reloads at each undo, redo and change of screen: the same missing printer is
  // not warned of again.
  d->ReloadQuietly();
  d->ReloadQuietly();
  EXPECT_EQ(printerWarnings().size(), c.warned ? 1u : 0u);
  EXPECT_EQ(d->printerList()->currentIndex(), 0);
  EXPECT_EQ(d->printerName(), kOxbrin);
  EXPECT_EQ(d->selectedResolution(), 254.0);
  EXPECT_EQ(d->spotSizeFactor(), 2);
}

INSTANTIATE_TEST_SUITE_P(Printers, StoredPrinterCase,
                         ::testing::Values(StoredPrinter{"installed", kOxbrin, 254, false},
                                           StoredPrinter{"the beginning of an installed name",
                                                         QStringLiteral("Weftorane"), 254, true},
                                           StoredPrinter{"another resolution", kOxbrin, 25, true}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace veyra::outputparams
