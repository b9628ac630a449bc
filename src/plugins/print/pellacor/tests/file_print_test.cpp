// A page printed on the RGB and Lab file printers through the print surface: the page design,
// the real converter beside the test and the TIFF it leaves, read back with libtiff; strips and
// tiles agree; the converter's failures reach EndPage and leave no TIFF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tiffio.h>

#include <vector>

#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "plugins/print/pellacor/tiff_output.h"
#include "testsupport/error_record.h"
#include "ui/widgets/tests/print_fixture.h"

namespace veyra::test {
namespace {

// What a test needs to know of a TIFF, with the pixels unpacked into one layout whether the file
// held strips or tiles. The accessor does not check its coordinates, so they must lie inside the
// picture.
struct Tiff {
  uint32_t width = 0, height = 0;
  uint16_t photometric = 0, compression = 0;
  bool tiled = false, profile = false;
  float dpi = 0;
  std::vector<unsigned char> pixels;  // 3 bytes a pixel, row after row
  const unsigned char* at(int x, int y) const { return pixels.data() + 3 * (std::size_t(y) * width + x); }
};

// A file that does not open is recorded as a test failure and gives an empty record with no
// pixels, so a caller must not go on to look up a position in it.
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
  // The call gives 1 only when the tag is there. The profile's bytes belong to the open TIFF
  // handle, so just their presence is kept.
  t.profile = TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &icc) == 1 && size > 0;
  t.tiled = TIFFIsTiled(tif);
  // Three bytes a pixel are assumed, that is three interleaved 8-bit samples, which holds for both
  // the RGB and the Lab output.
  t.pixels.assign(std::size_t(t.width) * t.height * 3, 0);
  if (t.tiled) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    // The buffer takes a full tile, because TIFF tiles at the right and bottom edges are stored at
    // full size with padding.
    std::vector<unsigned char> tile(TIFFTileSize(tif));
    for (uint32_t y = 0; y < t.height; y += th)
      for (uint32_t x = 0; x < t.width; x += tw) {
        TIFFReadTile(tif, tile.data(), x, y, 0, 0);
        // The padding is cut off here. With tiles 128 pixels wide, say, a 300-pixel row needs a
        // third tile starting at 256, of which only 44 columns are copied.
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
  // The base fixture goes first, since the print settings are queried from its settings object. A
  // failed assertion in here keeps the test body from running. The directory is a fresh one, so a
  // TIFF found later comes from this test.
  void SetUp() override {
    PrintTest::SetUp();
    outDir = freshDir(QStringLiteral("file-print-out"));
    ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(print->SetDir(outDir + QStringLiteral("/")), S_OK);
    ASSERT_EQ(print->SetFileName(QStringLiteral("Proof.tif")), S_OK);
    ASSERT_EQ(print->SetRes(300), S_OK);  // dots per inch
  }
  void TearDown() override {
    // The interface was obtained from the fixture's settings, so it is let go before the base
    // takes those down.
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
    // At the 300 dots per inch from SetUp this page is one inch wide.
    printer->SetFilePixel(300, 280);
    ComPtr<IPrintingOutOfProcess> surface;
    EXPECT_EQ(
        CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPrintingOutOfProcess>(),
                         reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf())),
        S_OK);
    // Without a surface there is no object to read an error from, so -1 stands in for a failure
    // number.
    if (!surface) return -1;
    std::vector<int> strip(300 * 70);
    // The column number is added to the blue byte and each row is the same: column 0 is 0x00204080
    // and column 7 is 0x00204087. From column 128 on the sum carries into green, 0x00204100, so
    // expected values are simplest to work out left of that.
    for (std::size_t i = 0; i < strip.size(); ++i) strip[i] = int(0x00204080 + (i % 300));  // b 0x80.., g 0x40, r 0x20
    // The number and the text are read straight after the failing call, while they still describe
    // it. A non-zero result ends the print there: after a failed EndPage, EndDoc is not called.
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
    // The strip covers the full width and rows 100 to 169, clear of the patch above it.
    if (int e = step(surface->DibDraw(strip.data(), 300, 70, 0, 100, RenderBufferType_RGB))) return e;
    if (int e = step(surface->EndPage())) return e;
    return step(surface->EndDoc());
  }
  QString tiffPath() const { return outDir + QStringLiteral("/Proof.tif"); }

  ComPtr<IPrintHeaderSettings> print;
  QString outDir;
  QString failure;  // the text of the last failure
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
  // The point lies inside the patch, which starts at (10, 20).
  const unsigned char* patch = t.at(15, 25);
  EXPECT_EQ(std::vector<int>(patch, patch + 3), (std::vector<int>{200, 100, 50}));
  const unsigned char* white = t.at(5, 5);
  EXPECT_EQ(std::vector<int>(white, white + 3), (std::vector<int>{255, 255, 255}));
  // Row 120 falls within the strip, and column 7 adds 7 to the blue start value: 0x80 + 7 = 0x87.
  const unsigned char* strip = t.at(7, 120);
  EXPECT_EQ(std::vector<int>(strip, strip + 3), (std::vector<int>{0x20, 0x40, 0x87}));
  // The intermediate page file must be gone once the TIFF has been made.
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(FilePrint, StripsAndTilesHoldTheSamePixels) {
  ASSERT_EQ(printPage(0, true, false), 0);
  // Both prints write to the same path, so the first TIFF is read into memory before the second
  // replaces it.
  const Tiff strips = readTiff(tiffPath());
  // Compression is switched along with the layout, so the equality below also shows that the
  // compressed file gives back the same pixels as the uncompressed one.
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
  // In 8-bit CIELAB the lightness 0 to 100 is spread over 0 to 255, while a and b are signed with
  // 0 as neutral, so white reads 255, 0.
  EXPECT_EQ(t.at(5, 5)[0], 255) << "white paper: L 100";
  EXPECT_EQ(t.at(5, 5)[1], 0);
}

TEST_F(FilePrint, AConverterFailureFailsEndPageAndLeavesNoTiff) {
  // A folder that is a file: the converter cannot write there, whoever runs the test.
  QFile blocker(outDir + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // SetDir is expected to accept the path; the failure has to come out of the print itself.
  ASSERT_EQ(print->SetDir(blocker.fileName() + QStringLiteral("/")), S_OK);
  EXPECT_EQ(printPage(0, true, false), 3) << "a folder it cannot write";
  // The blocking file is the only one allowed in the folder, so a partly written TIFF would show
  // up here as well.
  EXPECT_EQ(QDir(outDir).entryList(QDir::Files), QStringList({"file"}));
  EXPECT_TRUE(failure.contains(QStringLiteral("cannot be written"))) << failure.toStdString();
}

TEST(TiffName, IsThePageNameLessItsTmpAndNumber) {
  EXPECT_EQ(print::TiffNameFor(QStringLiteral("/tmp/Proof_2tmp.ziz")), QStringLiteral("Proof_2.tif"));
  // Digits after the tmp go with it, whereas a number before it, as in the case above, is part of
  // the name and stays.
  EXPECT_EQ(print::TiffNameFor(QStringLiteral("/tmp/ProofBluetmp12.ziz")), QStringLiteral("ProofBlue.tif"));
  // With nothing in front of the tmp, the name falls back to a fixed one instead of being empty.
  EXPECT_EQ(print::TiffNameFor(QStringLiteral("/tmp/tmp.ziz")), QStringLiteral("page.tif"));
}

}  // namespace
}  // namespace veyra::test
