// Strips compressed on worker threads against libtiff's own write row by row: a page of many
// batches and a short last strip gives the same strips, byte for byte, and the same pixels.
#include <gtest/gtest.h>

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "plugins/print/tiff_converter/strip_encoder.h"
#include "testsupport/temp_env.h"

namespace veyra::print {
namespace strip_encoder_test {
namespace {

// That is 70 full strips and one of 17 rows, 4497 rows in all; a full strip holds 3000 * 3 * 64 =
// 576000 bytes before compression.
constexpr uint32_t kWidth = 3000, kHeight = 64 * 70 + 17;

// Runs of a few values with noise between them: LZW's table fills and is reset within a strip.
unsigned char pixelByte(uint32_t x, uint32_t y, int c) {
  // Blocks of 50 x 40 pixels: every third one is flat, with 10, 50 and 90 in its three channels.
  // The others keep the low byte of a hash in wrapping unsigned arithmetic. The value rests on x,
  // y and c alone, so both files and the later read check get the same pixels.
  if ((x / 50 + y / 40) % 3 == 0) return static_cast<unsigned char>(40 * c + 10);
  return static_cast<unsigned char>((x * 2654435761u) ^ (y * 40503u) ^ (unsigned(c) * 97u));
}

void fillRow(unsigned char* row, uint32_t y) {
  for (uint32_t x = 0; x < kWidth; ++x)
    for (int c = 0; c < 3; ++c) row[3 * x + c] = pixelByte(x, y, c);
}

// Both files get their tags here, so a strip that differs can only come from the way its rows were
// written. Null when libtiff cannot open the path, which the callers assert on.
TIFF* openFor(const QString& path) {
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!t) return nullptr;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
  return t;
}

// Every strip's raw bytes.
std::vector<std::vector<unsigned char>> rawStrips(const QString& path) {
  // Stays empty when the file cannot be opened; the test's count of 71 strips then fails.
  std::vector<std::vector<unsigned char>> strips;
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "r");
  if (!t) return strips;
  for (tstrile_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
    // The raw size is the compressed length and the raw read decodes nothing, so the test compares
    // the LZW codes themselves.
    std::vector<unsigned char> bytes(std::size_t(TIFFRawStripSize(t, s)));
    TIFFReadRawStrip(t, s, bytes.data(), tmsize_t(bytes.size()));
    strips.push_back(std::move(bytes));
  }
  TIFFClose(t);
  return strips;
}

TEST(StripWriter, WritesTheStripsLibtiffWritesRowByRow) {
  const QString dir = test::freshDir(QStringLiteral("strip-writer"));
  const QString ours = dir + QStringLiteral("/ours.tif"), theirs = dir + QStringLiteral("/libtiff.tif");
  std::vector<unsigned char> row(std::size_t(kWidth) * 3);
  {
    TIFF* t = openFor(theirs);
    ASSERT_TRUE(t);
    for (uint32_t y = 0; y < kHeight; ++y) {
      fillRow(row.data(), y);
      ASSERT_EQ(TIFFWriteScanline(t, row.data(), y, 0), 1);
    }
    // Closing writes the last strip and the directory; rawStrips can read the file only after
    // that.
    TIFFClose(t);
  }
  {
    TIFF* t = openFor(ours);
    ASSERT_TRUE(t);
    // The fields not set here keep StripShape's defaults. The strips can match only if those agree
    // with the rows per strip and the compression that openFor sets.
    StripShape shape;
    shape.width = kWidth;
    shape.height = kHeight;
    StripWriter writer(t, shape, [](const char* what) { throw std::runtime_error(what); });
    for (uint32_t y = 0; y < kHeight; ++y) {
      // The row is built straight in the writer's own buffer, so rowDone has to come after the
      // fill.
      fillRow(writer.row(y), y);
      writer.rowDone(y);
    }
    // Has to come before TIFFClose, which writes the directory: a strip still in work would be
    // missing from it.
    writer.finish();
    TIFFClose(t);
  }
  const auto expected = rawStrips(theirs), got = rawStrips(ours);
  ASSERT_EQ(expected.size(), 71u);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t s = 0; s < got.size(); ++s) EXPECT_TRUE(got[s] == expected[s]) << "strip " << s;
  TIFF* t = TIFFOpen(QFile::encodeName(ours).constData(), "r");
  ASSERT_TRUE(t);
  std::vector<unsigned char> read(row.size());
  for (uint32_t y = 0; y < kHeight; ++y) {
    ASSERT_EQ(TIFFReadScanline(t, read.data(), y, 0), 1);
    fillRow(row.data(), y);
    ASSERT_TRUE(read == row) << "row " << y;
  }
  TIFFClose(t);
}

// A file that takes its header and no more, as a full disk does.
struct FullFile {
  static tmsize_t read(thandle_t, void*, tmsize_t) { return 0; }
  static tmsize_t write(thandle_t h, void*, tmsize_t n) {
    auto* f = static_cast<FullFile*>(h);
    // With 8 bytes taken, a write of 56 still fits and one of 57 is refused whole: the answer is 0
    // and neither at nor size moves.
    if (f->at + std::uint64_t(n) > 64) return 0;
    f->at += std::uint64_t(n);
    f->size = std::max(f->size, f->at);
    return n;
  }
  static toff_t seek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<FullFile*>(h);
    f->at = whence == SEEK_END ? f->size + off : whence == SEEK_CUR ? f->at + off : off;
    return f->at;
  }
  static int close(thandle_t) { return 0; }
  static toff_t sizeOf(thandle_t h) { return static_cast<FullFile*>(h)->size; }
  // 0 tells libtiff that the file cannot be mapped, so it keeps to the read and write callbacks.
  static int map(thandle_t, void**, toff_t*) { return 0; }
  static void unmap(thandle_t, void*, toff_t) {}
  std::uint64_t size = 0, at = 0;
};

TEST(StripWriter, AStripTheFileDoesNotTakeIsTheCallersFailure) {
  FullFile file;
  TIFF* t = TIFFClientOpen("full", "w", &file, FullFile::read, FullFile::write, FullFile::seek, FullFile::close,
                           FullFile::sizeOf, FullFile::map, FullFile::unmap);
  ASSERT_TRUE(t);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16u);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 200u);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
  StripShape shape;
  shape.width = 16;
  shape.height = 200;
  // Stays empty if nothing throws, and the comparison at the end then fails.
  QString told;
  try {
    // The writer lives inside the try block, so it is gone before TIFFCleanup frees the handle it
    // works on.
    StripWriter writer(t, shape, [](const char* what) { throw std::runtime_error(what); });
    for (uint32_t y = 0; y < 200; ++y) {
      // 48 bytes are 16 pixels of three. Even 3072 equal bytes, one strip of 64 rows, take LZW
      // some 78 codes of 9 bits, about 88 bytes, so the first strip already exceeds the 64 the
      // file takes.
      for (int i = 0; i < 48; ++i) writer.row(y)[i] = static_cast<unsigned char>(y * 31 + i * 7);
      writer.rowDone(y);
    }
    writer.finish();
  } catch (const std::runtime_error& e) {
    told = QString::fromLatin1(e.what());
  }
  // Frees the handle without calling the close callback; file is declared before it and still
  // stands for whatever libtiff does here.
  TIFFCleanup(t);
  EXPECT_EQ(told, QStringLiteral("A strip cannot be written."));
}

}  // namespace
}  // namespace strip_encoder_test
}  // namespace veyra::print
