// A print job's two costs against baselines of the same run:
//   - an A4 page at 600 dpi (4960 x 7016) drawn in bands of 4 MB onto the Lab file printer
//     through the print surface, against the same bands written into a page design context
//     straight (ratio_to_page_context, target <= 1.2);
//   - the converter turning that page into a Lab TIFF, against a bare libtiff write of the
//     same pixels (ratio_to_libtiff, target <= 1.5).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <tiffio.h>

#include <vector>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "platform/class_table.h"
#include "plugins/print/pellacor/pellacor_run.h"
#include "services/presker/service_registry.h"
#include "testsupport/test_design.h"
#include "ui/widgets/pattern_dc.h"

namespace {

constexpr int kWidth = 4960, kHeight = 7016;
constexpr int kBand = 4 * 1048576 / kWidth;

std::vector<int> bandPixels() {
  std::vector<int> band(std::size_t(kWidth) * kBand);
  for (std::size_t i = 0; i < band.size(); ++i) band[i] = int(0x00406080 + (i % 97));
  return band;
}

// The seconds of the page's bands drawn through the surface on the Lab file printer.
double surfacePage() {
  ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
  printer->SetPrinterInfo2(1);
  printer->SetFilePixel(kWidth, kHeight);
  ComPtr<IPrintingOutOfProcess> s;
  CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPrintingOutOfProcess>(),
                   reinterpret_cast<void**>(s.ReleaseAndGetAddressOf()));
  s->SetFilePrinterMode(1);
  s->UseICC(0);
  s->StartDoc(printer.Get(), QStringLiteral("bench"), 1);
  s->StartPage(0, QString());
  const std::vector<int> band = bandPixels();
  // The surface goes without EndPage: its unsaved page leaves no file.
  return veyra::bench::seconds([&] {
    for (int y = 0; y < kHeight; y += kBand)
      s->DibDraw(band.data(), kWidth, std::min(kBand, kHeight - y), 0, y, RenderBufferType_RGB);
  });
}

double contextPage() {
  CPatternDC dc;
  dc.Init(kWidth, kHeight, 0, DropKind_None, 600 / 25.4, 600 / 25.4, QStringLiteral("bench.tif"), 1, QString());
  dc.NewFile(0, QString());
  QImage band(kWidth, kBand, QImage::Format_RGB888);
  band.fill(QColor(0x80, 0x60, 0x40));
  const double s = veyra::bench::seconds([&] {
    for (int y = 0; y < kHeight; y += kBand) dc.DibDraw(band, QPoint(0, y));
  });
  dc.Clear();
  return s;
}

// A saved Lab page for the converter.
QString savedPage() {
  CPatternDC dc;
  dc.Init(kWidth, kHeight, 0, DropKind_None, 600 / 25.4, 600 / 25.4, QStringLiteral("bench.tif"), 1, QString());
  dc.NewFile(0, QString());
  dc.FillSolidRect(0, 0, kWidth, kHeight, 0x00102030);
  return dc.SaveFile();
}

double bareTiff(const QString& path) {
  std::vector<unsigned char> row(std::size_t(kWidth) * 3, 0x30);
  return veyra::bench::seconds([&] {
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
    for (int y = 0; y < kHeight; ++y) TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    TIFFClose(t);
  });
}

class Settings {
 public:
  Settings() {
    veyra::test::prepareDesignProcess();
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    settings->SetTempDir(temp.path());
    queryInterface(settings.Get(), print.ReleaseAndGetAddressOf());
    print->SetDir(temp.path() + QStringLiteral("/"));
    print->SetFileName(QStringLiteral("bench.tif"));
    print->SetRes(600);
  }
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IPrintHeaderSettings> print;
};

void BM_A4At600DpiOnTheLabFilePrinter(benchmark::State& state) {
  Settings s;
  double ours = 0, straight = 0;
  for (auto _ : state) {
    straight += contextPage();
    const double one = surfacePage();
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_page_context"] = ours / straight;
}
BENCHMARK(BM_A4At600DpiOnTheLabFilePrinter)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConverterOnAnA4LabPage(benchmark::State& state) {
  Settings s;
  double ours = 0, bare = 0;
  for (auto _ : state) {
    bare += bareTiff(s.temp.filePath(QStringLiteral("bare.tif")));
    const QString page = savedPage();
    QString said;
    QTextStream err(&said);
    const double one = veyra::bench::seconds([&] {
      veyra::print::RunPellacor({"Lab", "U", "S", page, s.temp.path()}, err);
    });
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_libtiff"] = ours / bare;
}
BENCHMARK(BM_ConverterOnAnA4LabPage)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
