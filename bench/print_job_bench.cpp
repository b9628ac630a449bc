// A print job's two costs against baselines of the same run:
//   - an A4 page at 600 dpi (4960 x 7016) drawn in bands of 4 MB onto the Lab file printer
//     through the print surface. The page design context's own writes of the same bands
//     (ratio_to_page_context) cannot be the whole baseline: the surface turns every pixel
//     from the render's RGB into the page's Lab, which a Lab printer must do and the bare
//     context does not. The baseline is the context's writes plus that conversion of the
//     same rows alone (BGRATobaL, as the surface calls it); ratio, target <= 1.2;
//   - the converter turning that page into a Lab TIFF, against the same job done bare in the
//     same process (ratio): the page read row by row (PageFile, as the converter reads it),
//     each row turned from the page's 4-byte pixels into the TIFF's 3, adapted from the
//     program's D65 Lab to the TIFF's D50 (the converter's D50Lab) and written with libtiff
//     in strips of 64 rows, and the page removed. The converter adds its process's
//     services, its checks and the write to a part file renamed into place (a half-written
//     file never stays). On a shared 15-core EPYC at a load of 11 to 13 the ratio was
//     1.15–1.39, median 1.36; target 1.6. The bare job and the converter take turns at going
//     first, as each pays for the write-back of the large writes before it. Listed beside it
//     without a target: the converter against a bare libtiff write of the same number of
//     pixels alone (ratio_to_libtiff, 11–20; 15–18 at a load of 16 to 18, 0.68–0.77 s against
//     0.04 s) and against that write plus the page's rows read alone plus the removal of a
//     copy of the page file (ratio_to_read_write_removal, 5.1–5.5, against 0.13–0.14 s):
//     those baselines write one constant row from memory and turn no pixel, while most of the
//     converter's time is each pixel's adaptation from D65 to D50 Lab, which the bare job
//     above makes too (0.64–0.74 s);
//   - a whole print of an 8000 x 8000 design at 100 % to the RGB file printer (the engine's
//     render in bands, the surface, the page design and the converter, LZW in strips as the
//     printer's settings have it), against libtiff writing the TIFF's own pixels with the
//     same compression and strips in the same run (ratio, target 2). The page design is
//     written straight into its page file, whose save completes it in place (through the
//     temporary file its lines were written twice and the save copied them once more: 1.2 s
//     of the job), and the converter has libtiff's LZW encode its strips on worker threads
//     while it reads the next rows (the strips are the bytes libtiff writes row by row), and
//     rendered rows go into the page lines with no image of the band between. On the shared
//     15-core machine at a load of 15 to 25 the ratio was 1.05-1.5 (2.5-3.4 s against
//     2.1-2.3 s); with a single encoding thread it read 2.0, and the road before these changes
//     2.5 in the same runs. What is left is mostly the render (0.7 s), the colour transform
//     into the printer's profile (0.5 s) and the converter's LZW.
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
#include "framework/interfaces/print_job.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/class_table.h"
#include "plugins/print/print_engine/print_engine.h"
#include "plugins/print/print_job/printer_job.h"
#include "plugins/print/tiff_converter/page_file.h"
#include "plugins/print/tiff_converter/pellacor_run.h"
#include "plugins/print/tiff_converter/tiff_output.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/error_record.h"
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

// The seconds of the page's bands drawn through the surface on the Lab file printer; a
// failed call is the run's error.
double surfacePage(benchmark::State& state) {
  ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
  ComPtr<IPrintingOutOfProcess> s;
  CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPrintingOutOfProcess>(),
                   reinterpret_cast<void**>(s.ReleaseAndGetAddressOf()));
  if (!printer || !s) return state.SkipWithError("no file printer or print surface"), 0.0;
  const auto failed = [&](HRESULT hr, const char* call) {
    if (SUCCEEDED(hr)) return false;
    state.SkipWithError((std::string(call) + ": " + veyra::test::errorText(s.Get()).toStdString()).c_str());
    return true;
  };
  if (failed(printer->SetPrinterInfo2(1), "SetPrinterInfo2") ||
      failed(printer->SetFilePixel(kWidth, kHeight), "SetFilePixel") ||
      failed(s->SetFilePrinterMode(1), "SetFilePrinterMode") || failed(s->UseICC(0), "UseICC") ||
      failed(s->StartDoc(printer.Get(), QStringLiteral("bench"), 1), "StartDoc") ||
      failed(s->StartPage(0, QString()), "StartPage"))
    return 0;
  const std::vector<int> band = bandPixels();
  HRESULT drawn = S_OK;
  // The surface goes without EndPage: its unsaved page leaves no file.
  const double seconds = veyra::bench::seconds([&] {
    for (int y = 0; y < kHeight && SUCCEEDED(drawn); y += kBand)
      drawn = s->DibDraw(band.data(), kWidth, std::min(kBand, kHeight - y), 0, y, RenderBufferType_RGB);
  });
  return failed(drawn, "DibDraw") ? 0 : seconds;
}

// The seconds of the page's rows turned from RGB into the page's Lab alone.
double conversionPage() {
  const std::vector<int> band = bandPixels();
  std::vector<unsigned char> lab(std::size_t(kWidth) * 3);
  return veyra::bench::seconds([&] {
    for (int y = 0; y < kHeight; ++y)
      BGRATobaL(reinterpret_cast<const unsigned*>(band.data()) + std::size_t(y % kBand) * kWidth, lab.data(), kWidth);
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

// The seconds of the page's rows read alone.
double pageRead(const QString& path) {
  return veyra::bench::seconds([&] {
    veyra::print::PageFile page(path);
    unsigned long long sum = 0;
    page.rows([&](unsigned int, const unsigned char* px) { sum += px[0]; });
    benchmark::DoNotOptimize(sum);
  });
}

// The seconds of a copy of the page file removed.
double pageRemoval(const QString& path) {
  const QString copy = path + QStringLiteral(".copy");
  QFile::copy(path, copy);
  return veyra::bench::seconds([&] { QFile::remove(copy); });
}

// The seconds of the converter's job done bare: the page read row by row, each row turned
// into the TIFF's order and written as the converter writes it, and the page removed.
double bareConversion(const QString& page, const QString& path) {
  return veyra::bench::seconds([&] {
    {
      veyra::print::PageFile in(page);
      const unsigned int width = in.facts().width;
      std::vector<unsigned char> row(std::size_t(width) * 3);
      TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
      TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
      TIFFSetField(t, TIFFTAG_IMAGELENGTH, in.facts().height);
      TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
      TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
      const veyra::print::D50Lab d50;
      in.rows([&](unsigned int r, const unsigned char* px) {
        unsigned char* out = row.data();
        for (unsigned int c = 0; c < width; ++c, px += 4, out += 3) {
          out[0] = px[2];
          out[1] = px[1];
          out[2] = px[0];
        }
        d50.Adapt(row.data(), width);
        TIFFWriteScanline(t, row.data(), r, 0);
      });
      TIFFClose(t);
    }
    QFile::remove(page);
  });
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
    // The print job's own profile, as the program ships it in its data folder.
    settings->SetDataDir(temp.path());
    QFile::copy(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"), temp.filePath(QStringLiteral("sRGB.icm")));
  }
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IPrintHeaderSettings> print;
};

void BM_A4At600DpiOnTheLabFilePrinter(benchmark::State& state) {
  Settings s;
  double ours = 0, straight = 0, conversion = 0;
  for (auto _ : state) {
    const double one = surfacePage(state);
    straight += contextPage();
    conversion += conversionPage();
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_page_context"] = ours / straight;
  state.counters["ratio"] = ours / (straight + conversion);
  state.counters["target"] = 1.2;
}
BENCHMARK(BM_A4At600DpiOnTheLabFilePrinter)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConverterOnAnA4LabPage(benchmark::State& state) {
  Settings s;
  double ours = 0, bare = 0, read = 0, job = 0;
  int turn = 0;
  for (auto _ : state) {
    // No write replaces an earlier file, whose removal would be timed with it.
    QFile::remove(s.temp.filePath(QStringLiteral("bare.tif")));
    bare += bareTiff(s.temp.filePath(QStringLiteral("bare.tif")));
    // Both pages are saved first and the bare job and the converter take turns at going
    // first: whichever follows the other's large write pays for its write-back.
    const QString jobPage = savedPage(), page = savedPage();
    QFile::remove(s.temp.filePath(QStringLiteral("bench.tif")));
    QFile::remove(s.temp.filePath(QStringLiteral("job.tif")));
    read += pageRead(page) + pageRemoval(page);
    const auto bareJob = [&] { job += bareConversion(jobPage, s.temp.filePath(QStringLiteral("job.tif"))); };
    if (turn % 2 == 0) bareJob();
    QString said, told;
    QTextStream err(&said), out(&told);
    const double one = veyra::bench::seconds([&] {
      veyra::print::RunPellacor({"Lab", "U", "S", page, s.temp.path()}, err, out);
    });
    if (turn++ % 2 == 1) bareJob();
    ours += one;
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_libtiff"] = ours / bare;
  state.counters["ratio_to_read_write_removal"] = ours / (bare + read);
  state.counters["ratio"] = ours / job;
  state.counters["target"] = 1.6;
}
BENCHMARK(BM_ConverterOnAnA4LabPage)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pixels of an RGB TIFF, row after row, and its compression.
struct TiffPixels {
  uint32_t width = 0, height = 0;
  uint16_t compression = COMPRESSION_NONE;
  std::vector<unsigned char> rgb;
};

TiffPixels readRgbTiff(const QString& path) {
  TiffPixels p;
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "r");
  if (!t) return p;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &p.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &p.height);
  TIFFGetField(t, TIFFTAG_COMPRESSION, &p.compression);
  p.rgb.resize(std::size_t(p.width) * p.height * 3);
  for (uint32_t y = 0; y < p.height; ++y) TIFFReadScanline(t, p.rgb.data() + std::size_t(y) * p.width * 3, y);
  TIFFClose(t);
  return p;
}

// The seconds of libtiff writing those pixels as the converter writes its strips.
double libtiffWrite(const TiffPixels& p, const QString& path) {
  return veyra::bench::seconds([&] {
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
    for (uint32_t y = 0; y < p.height; ++y)
      TIFFWriteScanline(t, const_cast<unsigned char*>(p.rgb.data()) + std::size_t(y) * p.width * 3, y, 0);
    TIFFClose(t);
  });
}

void BM_An8000SquarePrintToTheRgbFilePrinter(benchmark::State& state) {
  Settings s;
  constexpr unsigned int kSide = 8000;
  // The test design holds 2 pixels a millimetre: at 50.8 dpi, 100 % prints it pixel for pixel.
  s.print->SetRes(50.8);
  s.print->SetUsePaperSize(0);
  s.print->SetFileName(QStringLiteral("Print.tif"));
  veyra::test::DesignSpec spec;
  spec.width = spec.height = kSide;
  spec.minimal = true;
  ComPtr<IPattern> design = veyra::test::buildDesign(s.temp.filePath(QStringLiteral("Large.ziz")), spec);
  ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
  if (!design || !printer || FAILED(printer->SetPrinterInfo2(0))) return state.SkipWithError("no design or printer");
  // Without a paper size the page is the print-out, as the print dialog's preview sets it.
  printer->SetFileSize(kSide / 2.0, kSide / 2.0);
  veyra::print::PrintJobValues values;
  values.poWidth = values.poHeight = kSide;
  values.colorways = {0};
  const QString out = s.temp.filePath(QStringLiteral("Print.tif"));
  double ours = 0, bare = 0;
  for (auto _ : state) {
    QFile::remove(out);
    veyra::print::CPrinterJob job(values, printer.Get(), design.Get(), nullptr, 0);
    ComPtr<IUlvaran> engine = createInstance<IUlvaran>(CLSID_Ulvaran);
    if (!engine || FAILED(engine->VeyraSetJob(&job))) return state.SkipWithError("no engine");
    HRESULT printed = S_OK;
    const double one = veyra::bench::seconds([&] { printed = engine->VeyraStartJob(); });
    if (FAILED(printed))
      return state.SkipWithError(veyra::test::errorText(static_cast<IUlvaran*>(engine.Get())).toStdString().c_str());
    const TiffPixels pixels = readRgbTiff(out);
    if (pixels.width != kSide || pixels.height != kSide)
      return state.SkipWithError(
          ("no TIFF of 8000 x 8000 among " + QDir(s.temp.path()).entryList(QDir::Files).join(' ').toStdString())
              .c_str());
    const QString copy = s.temp.filePath(QStringLiteral("libtiff.tif"));
    QFile::remove(copy);
    bare += libtiffWrite(pixels, copy);
    ours += one;
    state.SetIterationTime(one);
  }
  design->Destroy();
  state.counters["ratio"] = ours / bare;
  state.counters["target"] = 2.0;
}
BENCHMARK(BM_An8000SquarePrintToTheRgbFilePrinter)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
