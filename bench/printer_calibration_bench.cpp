// The 11 calibration pages (1331 patches with their names) printed on the RGB file printer at
// 150 dpi through the print surface and the converter, against the same boxes and names
// painted into page-sized images (ratio_to_painted_pages, target <= 3).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "platform/class_table.h"
#include "plugins/print/merivel/calibration_printout.h"
#include "services/presker/service_registry.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra::print::merivel;

class Quiet final : public PrintoutProgress {
 public:
  bool Update(unsigned int) override { return false; }
};

class Settings {
 public:
  Settings() {
    veyra::test::prepareDesignProcess();
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    settings->SetTempDir(temp.path());
    QFile::copy(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"), temp.filePath(QStringLiteral("sRGB.icm")));
    settings->SetDataDir(temp.path());
    queryInterface(settings.Get(), print.ReleaseAndGetAddressOf());
    print->SetDir(temp.path() + QStringLiteral("/"));
    print->SetFileName(QStringLiteral("Cal.tif"));
    print->SetRes(150);
    print->SetUsePaperSize(0);
  }
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IPrintHeaderSettings> print;
};

double printedPages(IPrinter* printer, const PatchList& patches) {
  PageFlags all;
  all.fill(true);
  Quiet quiet;
  const PrintoutHeader header = CurrentHeader(QStringLiteral("Bench"));
  return veyra::bench::seconds([&] { PrintCalibrationPages(printer, patches, all, header, quiet); });
}

double paintedPages(const CalibrationGeometry& g, const PatchList& patches) {
  return veyra::bench::seconds([&] {
    for (int p = 0; p < kCalibrationPages; ++p) {
      QImage page(g.width, g.height, QImage::Format_RGB888);
      page.fill(Qt::white);
      QPainter painter(&page);
      QFont font(QStringLiteral("Arial"));
      font.setPixelSize(std::max(1, 96 * g.fontSize / 720));
      painter.setFont(font);
      for (int c = 0; c < 11; ++c)
        for (int r = 0; r < 11; ++r) {
          const CalibrationPatch& patch = patches[std::size_t(121 * p + 11 * c + r)];
          painter.fillRect(g.patch(c, r), QColor(int(patch.rgb[0]), int(patch.rgb[1]), int(patch.rgb[2])));
          painter.drawText(g.name(c, r), patch.name);
        }
    }
  });
}

void BM_CalibrationPagesOnTheRgbFilePrinter(benchmark::State& state) {
  Settings s;
  ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
  printer->SetPrinterInfo2(0);
  unsigned int rx = 0, ry = 0;
  double ox = 0, oy = 0, w = 0, h = 0;
  printer->GetResolutionDPI(&rx, &ry);
  printer->GetPrintableAreaInfo(&ox, &oy, &w, &h);
  const CalibrationGeometry g = CalibrationPageGeometry(rx, ry, w, h);
  const PatchList patches = RgbGrid();
  double ours = 0, painted = 0;
  for (auto _ : state) {
    painted += paintedPages(g, patches);
    const double one = printedPages(printer.Get(), patches);
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_painted_pages"] = ours / painted;
}
BENCHMARK(BM_CalibrationPagesOnTheRgbFilePrinter)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
