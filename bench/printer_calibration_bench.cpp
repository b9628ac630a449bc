// The 11 calibration pages (1331 patches with their names) printed on the RGB file printer at
// 150 dpi through the print surface and the converter into 11 LZW TIFF files (ratio), against
// the same job done the shortest way in the same run: the same boxes and names painted into
// page-sized images, each written by bare libtiff as the same TIFF (RGB, LZW, 64-row strips,
// the page's dpi and profile). Painting alone (ratio_to_painted_pages) is listed without a
// target: the written file is the job, and its compression alone costs about 9 times the
// painting (measured on a loaded machine: 4 ms a page painted, 36 ms written).
// The target is 5, not 3. On top of the bare write, a file printer's page is a page design
// saved into its page file and read back by a converter process of its own, so that a
// conversion that crashes does not take the program with it. Measured a page (load 9, 34 ms
// painted and written bare): the page drawn and saved through the surface 30 ms; the
// converter 74 ms, of which 20 ms go to starting the process with its 79 libraries, 6 ms to
// its settings, texts and colour services, 14 ms to opening the page design, 25 ms to the
// conversion itself (LZW on worker threads) and 8 ms to its exit. Those fixed costs of one
// process a page put the job at about 3.1 times the bare one. They are loader, page-fault and
// file work, which other processes on the machine slow more than the bare LZW: bench/run gave
// 3.0-3.2 in one hour and 3.5-4.0 in the next at the same load, hence the margin.
// The row measured 8-9.5 while a page drawn column by column went into its page file once a
// fill (88 MB for its 8.7 MB of pixels), and the converter loaded the print engine's windows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <tiffio.h>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "platform/class_table.h"
#include "plugins/print/printer_calibration/calibration_printout.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra::print::printer_calibration;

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

QImage paintedPage(const CalibrationGeometry& g, const PatchList& patches, int p) {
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
  return page;
}

void writeTiff(const QImage& page, double dpi, const QByteArray& profile, const QString& path) {
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!t) return;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, page.width());
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, page.height());
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, float(dpi));
  TIFFSetField(t, TIFFTAG_YRESOLUTION, float(dpi));
  TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData());
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
  for (int y = 0; y < page.height(); ++y)
    TIFFWriteScanline(t, const_cast<uchar*>(page.constScanLine(y)), uint32_t(y), 0);
  TIFFClose(t);
}

// The seconds of the pages painted, and of them written as TIFF files.
std::pair<double, double> paintedPages(const CalibrationGeometry& g, const PatchList& patches, double dpi,
                                       const QByteArray& profile, const QString& folder) {
  double painting = 0, writing = 0;
  for (int p = 0; p < kCalibrationPages; ++p) {
    QImage page;
    painting += veyra::bench::seconds([&] { page = paintedPage(g, patches, p); });
    // No write replaces an earlier file, whose removal would be timed with it.
    const QString path = QStringLiteral("%1/bare_%2.tif").arg(folder).arg(p);
    QFile::remove(path);
    writing += veyra::bench::seconds([&] { writeTiff(page, dpi, profile, path); });
  }
  return {painting, writing};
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
  QFile icc(s.temp.filePath(QStringLiteral("sRGB.icm")));
  const QByteArray profile = icc.open(QIODevice::ReadOnly) ? icc.readAll() : QByteArray();
  double ours = 0, painted = 0, written = 0;
  for (auto _ : state) {
    const auto [painting, writing] = paintedPages(g, patches, rx, profile, s.temp.path());
    painted += painting;
    written += writing;
    const double one = printedPages(printer.Get(), patches);
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_painted_pages"] = ours / painted;
  state.counters["ratio"] = ours / (painted + written);
  state.counters["target"] = 5;
}
BENCHMARK(BM_CalibrationPagesOnTheRgbFilePrinter)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
