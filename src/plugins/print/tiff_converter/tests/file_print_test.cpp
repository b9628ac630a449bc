// A page printed on the RGB and Lab file printers through the print surface: the page design,
// the real converter beside the test and the TIFF it leaves, read back with libtiff; strips and
// tiles agree; the converter's failures reach EndPage and leave no TIFF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <lcms2.h>

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "plugins/print/colourblocks/colour_block_draw.h"
#include "plugins/print/tiff_converter/tiff_output.h"
#include "testsupport/error_record.h"
#include "testsupport/print_fixture.h"

namespace veyra::test {
namespace file_print_test {
namespace {

struct Tiff {
  uint32_t width = 0, height = 0;
  uint16_t photometric = 0, compression = 0;
  bool tiled = false, profile = false;
  float dpi = 0;
  std::vector<unsigned char> pixels;  // 3 bytes a pixel, row after row
  const unsigned char* at(int x, int y) const { return pixels.data() + 3 * (std::size_t(y) * width + x); }
};

Tiff readTiff(const QString& path) {
  Tiff t;
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
  EXPECT_TRUE(tif) << path.toStdString();
  if (!tif) return t;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.height);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &t.compression);
  TIFFGetField(tif, TIFFTAG_XRESOLUTION, &t.dpi);
  uint32_t size = 0;
  void* icc = nullptr;
  t.profile = TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &icc) == 1 && size > 0;
  t.tiled = TIFFIsTiled(tif);
  t.pixels.assign(std::size_t(t.width) * t.height * 3, 0);
  if (t.tiled) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    std::vector<unsigned char> tile(TIFFTileSize(tif));
    for (uint32_t y = 0; y < t.height; y += th)
      for (uint32_t x = 0; x < t.width; x += tw) {
        TIFFReadTile(tif, tile.data(), x, y, 0, 0);
        for (uint32_t r = 0; r < th && y + r < t.height; ++r)
          for (uint32_t c = 0; c < tw && x + c < t.width; ++c)
            std::copy_n(tile.data() + 3 * (std::size_t(r) * tw + c), 3,
                        t.pixels.data() + 3 * (std::size_t(y + r) * t.width + x + c));
      }
  } else {
    for (uint32_t y = 0; y < t.height; ++y) TIFFReadScanline(tif, t.pixels.data() + 3 * std::size_t(y) * t.width, y);
  }
  TIFFClose(tif);
  return t;
}

class FilePrint : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    outDir = freshDir(QStringLiteral("file-print-out"));
    ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(print->SetDir(outDir + QStringLiteral("/")), S_OK);
    ASSERT_EQ(print->SetFileName(QStringLiteral("Proof.tif")), S_OK);
    ASSERT_EQ(print->SetRes(300), S_OK);  // dots per inch
  }
  void TearDown() override {
    print.Reset();
    PrintTest::TearDown();
  }
  // Prints a 300 x 280 page with a device-RGB patch and two rendered strips; the failure
  // number of the first failing call, 0 when all went well.
  int printPage(int kind, bool strips, bool compressed) {
    print->SetStripOrientedImage(strips ? 1 : 0);
    print->SetCompress(compressed ? 1 : 0);
    ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
    EXPECT_TRUE(printer);
    EXPECT_EQ(printer->SetPrinterInfo2(kind), S_OK);
    printer->SetFilePixel(300, 280);
    printed = printer;
    ComPtr<IPrintingOutOfProcess> surface;
    EXPECT_EQ(
        CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPrintingOutOfProcess>(),
                         reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf())),
        S_OK);
    if (!surface) return -1;
    std::vector<int> strip(300 * 70);
    for (std::size_t i = 0; i < strip.size(); ++i) strip[i] = int(0x00204080 + (i % 300));  // b 0x80.., g 0x40, r 0x20
    const auto step = [&](HRESULT hr) {
      if (SUCCEEDED(hr)) return 0;
      const int number = errorNumber(surface.Get());
      failure = errorText(surface.Get());
      return number;
    };
    if (int e = step(surface->SetFilePrinterMode(1))) return e;
    if (int e = step(surface->UseICC(0))) return e;
    if (int e = step(surface->StartDoc(printer.Get(), QStringLiteral("Ulvaran - proof"), 1))) return e;
    if (int e = step(surface->StartPage(0, QString()))) return e;
    if (int e = step(surface->FillSolidRectDeviceRGB(10, 20, 30, 40, 200, 100, 50))) return e;
    if (int e = step(surface->DibDraw(strip.data(), 300, 70, 0, 100, RenderBufferType_RGB))) return e;
    if (int e = step(surface->EndPage())) return e;
    return step(surface->EndDoc());
  }
  QString tiffPath() const { return outDir + QStringLiteral("/Proof.tif"); }
  // The page's TIFF, read and taken away for the next page (a page takes a new name beside
  // an existing file).
  Tiff takeTiff() const {
    Tiff t = readTiff(tiffPath());
    QFile::remove(tiffPath());
    return t;
  }
  // A page of one white and one cyan colour block, the printer gamut's mark asked or not.
  Tiff blocksPage(int kind, char markPrinter) {
    ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
    EXPECT_TRUE(printer);
    if (!printer) return {};
    printer->SetPrinterInfo2(kind);
    printer->SetFilePixel(700, 400);
    ComPtr<IPrintingOutOfProcess> surface;
    CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPrintingOutOfProcess>(),
                     reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf()));
    EXPECT_TRUE(surface);
    if (!surface) return {};
    const float white[3] = {95.047f, 100.0f, 108.883f}, cyan[3] = {53.8f, 78.7f, 106.9f};
    surface->SetFilePrinterMode(1);
    surface->UseICC(1);
    surface->StartDoc(printer.Get(), QStringLiteral("Ulvaran - blocks"), 1);
    surface->StartPage(0, QString());
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(surface->DrawColorBlock(10 + 320 * i, 10, i ? cyan : white, QString(), QString(), QStringLiteral("S"),
                                        QString(), 1.0, 0, markPrinter, 0, 300, 300, 1.0),
                S_OK);
    EXPECT_EQ(surface->EndPage(), S_OK) << errorText(surface.Get()).toStdString();
    surface->EndDoc();
    return takeTiff();
  }

  // Cyan, cyan and white blocks in a column, one cell below the other as the layout stands
  // them, each with the same texts.
  Tiff blockColumn(const print::ColourBlockTexts& texts, bool labels, double factor) {
    const int cell = print::BlockPixels(factor, 300, 1.0);
    ComPtr<IPrinter> printer = createInstance<IPrinter>(CLSID_FilePrinter);
    ComPtr<IPrintingOutOfProcess> surface;
    CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPrintingOutOfProcess>(),
                     reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf()));
    EXPECT_TRUE(printer && surface);
    if (!printer || !surface) return {};
    printer->SetPrinterInfo2(0);
    printer->SetFilePixel(cell + 20, 3 * cell + 20);
    const float white[3] = {95.047f, 100.0f, 108.883f}, cyan[3] = {53.8f, 78.7f, 106.9f};
    const float* colours[3] = {cyan, cyan, white};
    surface->SetFilePrinterMode(1);
    surface->UseICC(1);
    surface->StartDoc(printer.Get(), QStringLiteral("Ulvaran - blocks"), 1);
    surface->StartPage(0, QString());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(surface->DrawColorBlock(10, 10 + i * cell, colours[i], texts.book, texts.name, texts.screen,
                                        texts.openArea, factor, 0, 0, labels ? 1 : 0, 300, 300, 1.0),
                S_OK);
    EXPECT_EQ(surface->EndPage(), S_OK) << errorText(surface.Get()).toStdString();
    surface->EndDoc();
    return takeTiff();
  }

  ComPtr<IPrintHeaderSettings> print;
  QString outDir;
  ComPtr<IPrinter> printed;  // the printer of the last printPage
  QString failure;           // the text of the last failure
};

TEST_F(FilePrint, TheRgbPrinterLeavesATiffOfThePageAndNoPageFile) {
  ASSERT_EQ(printPage(0, true, true), 0) << failure.toStdString();
  const Tiff t = readTiff(tiffPath());
  EXPECT_EQ(t.width, 300u);
  EXPECT_EQ(t.height, 280u);
  EXPECT_EQ(t.photometric, PHOTOMETRIC_RGB);
  EXPECT_EQ(t.compression, COMPRESSION_LZW);
  EXPECT_FALSE(t.tiled);
  EXPECT_TRUE(t.profile) << "the page's profile travels into the TIFF";
  EXPECT_NEAR(t.dpi, 300, 0.01);
  const unsigned char* patch = t.at(15, 25);
  EXPECT_EQ(std::vector<int>(patch, patch + 3), (std::vector<int>{200, 100, 50}));
  const unsigned char* white = t.at(5, 5);
  EXPECT_EQ(std::vector<int>(white, white + 3), (std::vector<int>{255, 255, 255}));
  const unsigned char* strip = t.at(7, 120);
  EXPECT_EQ(std::vector<int>(strip, strip + 3), (std::vector<int>{0x20, 0x40, 0x87}));
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(FilePrint, StripsAndTilesHoldTheSamePixels) {
  ASSERT_EQ(printPage(0, true, false), 0);
  const Tiff strips = takeTiff();
  ASSERT_EQ(printPage(0, false, true), 0);
  const Tiff tiles = readTiff(tiffPath());
  EXPECT_TRUE(tiles.tiled);
  EXPECT_EQ(strips.compression, COMPRESSION_NONE);
  EXPECT_EQ(strips.pixels, tiles.pixels);
}

TEST_F(FilePrint, TheLabPrinterWritesCieLab) {
  ASSERT_EQ(printPage(1, true, false), 0);
  const Tiff t = readTiff(tiffPath());
  EXPECT_EQ(t.photometric, PHOTOMETRIC_CIELAB);
  EXPECT_EQ(t.at(5, 5)[0], 255) << "white paper: L 100";
  EXPECT_EQ(t.at(5, 5)[1], 0);
}

// CIE Lab relative to D50, as TIFF readers take 8-bit CIELab, of 8-bit sRGB through colord's
// profile, as Little CMS converts it.
std::array<double, 3> labOfSrgb(const unsigned char* rgb) {
  cmsHPROFILE srgb = cmsOpenProfileFromFile(QFile::encodeName(kMonitorProfile).constData(), "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  cmsCIELab out{};
  cmsDoTransform(t, rgb, &out, 1);
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return {out.L, out.a, out.b};
}

double deltaE00(const std::array<double, 3>& x, const std::array<double, 3>& y) {
  const cmsCIELab a{x[0], x[1], x[2]}, b{y[0], y[1], y[2]};
  return cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
}

struct Place {
  int x, y;
  unsigned char printed[3];
};
// The page's colours: the device-RGB patch, the paper, two pixels of the rendered strips.
const Place kPlaces[] = {
    {15, 25, {200, 100, 50}}, {5, 5, {255, 255, 255}}, {7, 120, {0x20, 0x40, 0x87}}, {100, 150, {0x20, 0x40, 0xE4}}};

// The Lab page holds the CIE Lab (D50, as libtiff and Little CMS read a CIELab TIFF) of the
// colours printed onto it, within ΔE00 1 (8-bit CIELab holds a and b in whole units), all
// taken through the monitor's sRGB; and tificc brings them back to 8-bit sRGB within ΔE00 1.5
// (relative to D65 cyan came back 2.8 ΔE00 off).
TEST_F(FilePrint, TheLabPageHoldsThePrintedColoursAsD50Lab) {
  ASSERT_EQ(printPage(1, true, false), 0) << failure.toStdString();
  const Tiff t = readTiff(tiffPath());
  ASSERT_EQ(t.photometric, PHOTOMETRIC_CIELAB);
  for (const Place& p : kPlaces) {
    const std::array<double, 3> want = labOfSrgb(p.printed);
    const unsigned char* q = t.at(p.x, p.y);
    // 8-bit CIELab: L in 0..255 for 0..100, a and b signed.
    const double L = q[0] * 100.0 / 255.0, a = static_cast<signed char>(q[1]), b = static_cast<signed char>(q[2]);
    const double dE = deltaE00(want, {L, a, b});
    EXPECT_LE(dE, 1.0) << p.x << "," << p.y << ": " << L << " " << a << " " << b << " against " << want[0] << " "
                       << want[1] << " " << want[2];
  }
  if (QStandardPaths::findExecutable(QStringLiteral("tificc")).isEmpty())
    GTEST_SKIP() << "tificc is not installed (liblcms2-utils)";
  const QString back = outDir + QStringLiteral("/back.tif");
  QProcess tificc;
  tificc.start(QStringLiteral("tificc"), {"-i*Lab", "-o" + kMonitorProfile, "-t1", tiffPath(), back});
  ASSERT_TRUE(tificc.waitForFinished(60000));
  ASSERT_EQ(tificc.exitCode(), 0) << tificc.readAllStandardError().toStdString()
                                  << tificc.readAllStandardOutput().toStdString();
  const Tiff rgb = readTiff(back);
  ASSERT_EQ(rgb.photometric, PHOTOMETRIC_RGB);
  for (const Place& p : kPlaces) {
    const std::array<double, 3> want = labOfSrgb(p.printed), got = labOfSrgb(rgb.at(p.x, p.y));
    // Past the file's own rounding, tificc's 8-bit RGB rounds once more.
    EXPECT_LE(deltaE00(want, got), 1.5) << p.x << "," << p.y;
  }
}

// Neither file printer has a printer gamut (the RGB one's sRGB is no printer profile of ours,
// the Lab one has none): no block is marked "P" out of it, the white one least of all.
TEST_F(FilePrint, BlocksOnAPrinterWithoutGamutCarryNoPrinterMark) {
  for (const int kind : {0, 1}) {
    const Tiff plain = blocksPage(kind, 0);
    const Tiff marked = blocksPage(kind, 1);
    ASSERT_FALSE(plain.pixels.empty()) << kind;
    EXPECT_TRUE(plain.pixels == marked.pixels) << "printer " << kind << " marked its blocks";
  }
}

// Rows and columns of one block's picture: where its cyan swatch is and where its label text.
struct BlockRows {
  int swatchTop = -1, swatchBottom = -1, swatchLeft = -1, swatchRight = -1;
  int textTop = -1, textBottom = -1;
};

bool isCyan(const unsigned char* p) { return p[0] < 100 && p[1] > 150 && p[2] > 150; }
bool isText(const unsigned char* p) { return std::max({p[0], p[1], p[2]}) < 100; }
bool isPaper(const unsigned char* p) { return std::min({p[0], p[1], p[2]}) > 235; }

BlockRows rowsOf(const Tiff& t, int top, int bottom) {
  BlockRows r;
  for (int y = top; y < bottom && y < int(t.height); ++y)
    for (int x = 0; x < int(t.width); ++x) {
      const unsigned char* p = t.at(x, y);
      if (isCyan(p)) {
        if (r.swatchTop < 0) r.swatchTop = y;
        r.swatchBottom = y;
        r.swatchLeft = r.swatchLeft < 0 ? x : std::min(r.swatchLeft, x);
        r.swatchRight = std::max(r.swatchRight, x);
      } else if (isText(p)) {
        if (r.textTop < 0) r.textTop = y;
        r.textBottom = y;
      }
    }
  return r;
}

// Whether the line from (x0, y0) to (x1, y1), straight across or down, is drawn over at least
// nine in ten of its pixels.
bool drawnLine(const Tiff& t, int x0, int y0, int x1, int y1) {
  int drawn = 0, all = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x, ++all) drawn += isPaper(t.at(x, y)) ? 0 : 1;
  return all > 0 && drawn * 10 >= all * 9;
}

// Whether some line just inside or outside the side stands drawn (dx, dy: outwards).
bool sideDrawn(const Tiff& t, int x0, int y0, int x1, int y1, int dx, int dy) {
  for (int d = -1; d <= 2; ++d)
    if (drawnLine(t, x0 + d * dx, y0 + d * dy, x1 + d * dx, y1 + d * dy)) return true;
  return false;
}

// A block's labels stand under its own swatch, plainly nearer it than the next block's swatch
// below (labels that kept the place of an empty line stood nearer the next one), and the white
// swatch, the paper's colour, is outlined so that its labels do not read as another swatch's.
TEST_F(FilePrint, BlockLabelsStandNearerTheirOwnSwatchThanTheNext) {
  struct Case {
    const char* what;
    print::ColourBlockTexts texts;
    bool labels;
  };
  const Case cases[] = {
      {"all four lines", {"Book", "Process Cyan", "Cyan", "15.00 %"}, true},
      {"no colour names", {"Book", "Process Cyan", "Cyan", "15.00 %"}, false},
      {"the screen alone", {"", "", "Cyan", ""}, false},
  };
  for (const double factor : {1.0, 1.5})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(factor));
      const Tiff t = blockColumn(c.texts, c.labels, factor);
      ASSERT_FALSE(t.pixels.empty());
      const int cell = print::BlockPixels(factor, 300, 1.0);
      const BlockRows own = rowsOf(t, 10, 10 + cell), next = rowsOf(t, 10 + cell, 10 + 2 * cell);
      ASSERT_GE(own.swatchTop, 0);
      ASSERT_GT(own.textTop, own.swatchBottom) << "labels below the swatch";
      ASSERT_GE(next.swatchTop, 0);
      const int toOwn = own.textTop - own.swatchBottom, toNext = next.swatchTop - own.textBottom;
      EXPECT_LE(2 * toOwn, toNext) << "own swatch " << toOwn << " px above, next " << toNext << " px below";
      // The white block's swatch stands where the cyan ones do, two cells down.
      const int dy = 2 * cell, l = own.swatchLeft, r = own.swatchRight;
      const int top = own.swatchTop + dy, bottom = own.swatchBottom + dy;
      EXPECT_TRUE(sideDrawn(t, l, top, r, top, 0, -1)) << "top of the white swatch";
      EXPECT_TRUE(sideDrawn(t, l, bottom, r, bottom, 0, 1)) << "bottom";
      EXPECT_TRUE(sideDrawn(t, l, top, l, bottom, -1, 0)) << "left";
      EXPECT_TRUE(sideDrawn(t, r, top, r, bottom, 1, 0)) << "right";
      EXPECT_TRUE(isPaper(t.at((l + r) / 2, (top + bottom) / 2))) << "the swatch itself stays white";
    }
}

// No page replaces a file: a file of the page's name stays as it was, and the page takes the
// next free name beside it (they were written over without a word).
TEST_F(FilePrint, APageNeverReplacesAFile) {
  QFile mine(tiffPath());
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("the user's own file");
  mine.close();
  QFile((outDir + QStringLiteral("/Proof (2).tif"))).open(QIODevice::WriteOnly);
  ASSERT_EQ(printPage(0, true, true), 0) << failure.toStdString();
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), QByteArray("the user's own file"));
  EXPECT_EQ(QFileInfo(outDir + QStringLiteral("/Proof (2).tif")).size(), 0);
  EXPECT_EQ(readTiff(outDir + QStringLiteral("/Proof (3).tif")).width, 300u);
  EXPECT_EQ(QDir(outDir).entryList(QDir::Files).size(), 3);
  // The printer the job was given tells where the page went, for the screen where the job
  // ends; a page that keeps its name tells nothing.
  QString elsewhere;
  ASSERT_EQ(printed->GetWrittenElsewhere(&elsewhere), S_OK);
  EXPECT_EQ(elsewhere, outDir + QStringLiteral("/Proof (3).tif"));
  for (const QString& f : QDir(outDir).entryList(QDir::Files)) QFile::remove(outDir + u'/' + f);
  ASSERT_EQ(printPage(0, true, true), 0) << failure.toStdString();
  ASSERT_EQ(printed->GetWrittenElsewhere(&elsewhere), S_OK);
  EXPECT_TRUE(elsewhere.isEmpty());
}

TEST_F(FilePrint, AConverterFailureFailsEndPageAndLeavesNoTiff) {
  // A folder that is a file: the converter cannot write there, whoever runs the test.
  QFile blocker(outDir + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ASSERT_EQ(print->SetDir(blocker.fileName() + QStringLiteral("/")), S_OK);
  EXPECT_EQ(printPage(0, true, false), 3) << "a folder it cannot write";
  EXPECT_EQ(QDir(outDir).entryList(QDir::Files), QStringList({"file"}));
  EXPECT_TRUE(failure.contains(QStringLiteral("cannot be written"))) << failure.toStdString();
}

TEST(TiffName, IsThePageNameLessItsTmpAndNumber) {
  EXPECT_EQ(print::TiffNameFor(QStringLiteral("/tmp/Proof_2tmp.ziz")), QStringLiteral("Proof_2.tif"));
  EXPECT_EQ(print::TiffNameFor(QStringLiteral("/tmp/ProofBluetmp12.ziz")), QStringLiteral("ProofBlue.tif"));
  EXPECT_EQ(print::TiffNameFor(QStringLiteral("/tmp/tmp.ziz")), QStringLiteral("page.tif"));
}

}  // namespace
}  // namespace file_print_test
}  // namespace veyra::test
