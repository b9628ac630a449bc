// The standard raster reader on JPEG, PNG and GIF files made by netpbm and libjpeg's tools:
// the design's lines against the pictures the files were made from (JPEGs: djpeg of the same
// file), their resolutions, and the damaged and oversized files it refuses.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "decoded_picture.h"
#include "picture_fixtures.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/picture_decoder.h"
#include "reader_harness.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

constexpr int kWidth = 45, kHeight = 29;  // not a multiple of JPEG blocks, Adam7 cells or bytes

struct Fixture {
  const char* name;
  const char* make;  // shell commands writing the file `in` (and, when another, ref.pnm)
  const char* ref;   // the picture it must equal
  _EColorMode mode;
  int tolerance;  // per colour byte: 1 for pictures, which the sRGB to monitor transform rounds
};

// clang-format off
const Fixture kFixtures[] = {
    {"png rgb 8", "pnmtopng -force rgb.ppm > in", "rgb.ppm", ColorMode_TrueColor, 1},
    {"png rgb 8 interlaced", "pnmtopng -force -interlace rgb.ppm > in", "rgb.ppm", ColorMode_TrueColor, 1},
    {"png rgb 16", "pnmtopng rgb16.ppm > in", "rgb16.ppm", ColorMode_TrueColor, 1},
    {"png rgb 16 interlaced", "pnmtopng -interlace rgb16.ppm > in", "rgb16.ppm", ColorMode_TrueColor, 1},
    {"png grey 8", "pnmtopng -force grey.pgm > in", "grey.pgm", ColorMode_DefinedColor, 1},
    {"png grey 16 interlaced", "pnmtopng -interlace grey16.pgm > in", "grey16.pgm", ColorMode_HighColor, 1},
    {"png grey 4", "pnmdepth 15 grey.pgm | pnmtopng > in && pnmdepth 15 grey.pgm | pnmdepth 255 > ref.pnm",
     "ref.pnm", ColorMode_DefinedColor, 1},
    {"png palette 4", "pnmtopng pal.ppm > in", "pal.ppm", ColorMode_DefinedColor, 1},
    {"png palette 4 interlaced", "pnmtopng -interlace pal.ppm > in", "pal.ppm", ColorMode_DefinedColor, 1},
    {"png palette transparent", "pnmtopng -transparent=\"$(pamcut 0 0 1 1 pal.ppm | pnmtoplainpnm | tail -1 | "
     "awk '{printf \"rgb:%02x/%02x/%02x\", $1, $2, $3}')\" pal.ppm > in", "pal.ppm", ColorMode_DefinedColor, 1},
    {"png bilevel grey", "pnmtopng dots.pbm > in", "dots.pbm", ColorMode_BiLevel, 0},
    {"png bilevel interlaced", "pnmtopng -interlace dots.pbm > in", "dots.pbm", ColorMode_BiLevel, 0},
    {"png bilevel palette white first", "pnmtopng -palette=wb.ppm src2.ppm > in", "dots.pbm", ColorMode_BiLevel, 0},
    {"png bilevel palette black first", "pnmtopng -palette=bw.ppm src2.ppm > in", "dots.pbm", ColorMode_BiLevel, 0},
    // A transparent colour of two is paper, and the opaque one ink, the lighter one too.
    {"png bilevel white on clear", "pnmtopng -transparent=black src2.ppm > in && pnminvert dots.pbm > ref.pnm",
     "ref.pnm", ColorMode_BiLevel, 0},
    {"png bilevel black on clear", "pnmtopng -transparent=white src2.ppm > in", "dots.pbm", ColorMode_BiLevel, 0},
    // A palette of one colour (pnmtopng's one-bit PNG of a plain picture) is that colour.
    {"png one colour palette", "ppmmake red 45 29 > ref.pnm && pnmtopng ref.pnm > in", "ref.pnm",
     ColorMode_DefinedColor, 1},
    {"png rgba", "pnmtopng -force -alpha=ramp.pgm rgb.ppm > in", "rgb.ppm", ColorMode_TrueColor, 1},
    {"jpeg 4:2:0", "cjpeg -quality 90 rgb.ppm > in && djpeg -pnm in > ref.pnm", "ref.pnm", ColorMode_TrueColor, 1},
    {"jpeg 4:4:4 progressive", "cjpeg -sample 1x1 -progressive rgb.ppm > in && djpeg -pnm in > ref.pnm", "ref.pnm",
     ColorMode_TrueColor, 1},
    {"jpeg restart intervals", "cjpeg -restart 1 -optimize rgb.ppm > in && djpeg -pnm in > ref.pnm", "ref.pnm",
     ColorMode_TrueColor, 1},
    {"jpeg grey", "cjpeg -grayscale rgb.ppm > in && djpeg -pnm in > ref.pnm", "ref.pnm", ColorMode_TrueColor, 1},
    {"jpeg rgb", "cjpeg -rgb rgb.ppm > in && djpeg -pnm in > ref.pnm", "ref.pnm", ColorMode_TrueColor, 1},
    {"gif", "pamtogif pal.ppm > in 2>/dev/null", "pal.ppm", ColorMode_DefinedColor, 1},
    {"gif interlaced", "pamtogif -interlace pal.ppm > in 2>/dev/null", "pal.ppm", ColorMode_DefinedColor, 1},
    {"gif bilevel", "pamtogif src2.ppm > in 2>/dev/null", "dots.pbm", ColorMode_BiLevel, 0},
    {"gif bilevel white on clear", "pamtogif -transparent=black src2.ppm > in 2>/dev/null && pnminvert dots.pbm > "
     "ref.pnm", "ref.pnm", ColorMode_BiLevel, 0},
    {"gif bilevel black on clear", "pamtogif -transparent=white src2.ppm > in 2>/dev/null", "dots.pbm",
     ColorMode_BiLevel, 0},
    // pamtogif sorts black first: white first by the colour table exchanged (a negative).
    {"gif bilevel white first interlaced", "pamtogif -interlace src2.ppm > in 2>/dev/null && printf "
     "'\\377\\377\\377\\000\\000\\000' | dd of=in bs=1 seek=13 conv=notrunc 2>/dev/null && "
     "pnminvert dots.pbm > ref.pnm", "ref.pnm", ColorMode_BiLevel, 0},
};
// clang-format on

class RasterReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!missingTools(
             {"pnmtopng", "pamtogif", "cjpeg", "djpeg", "pnmtojpeg", "ppmpat", "pnmquant", "pgmramp", "pamstack"})
             .isEmpty())
      return;
    dir_ = veyra::test::freshDir(QStringLiteral("raster reader"));
    QString out;
    // Two-colour pictures as colour files, and palettes of white then black and the reverse.
    made_ = makeSources(dir_, kWidth, kHeight, &out) &&
            runIn(dir_,
                  QStringLiteral(
                      "S='%1 %2'\n"
                      "for m in '' -maxval=65535; do\n"
                      "  pgmramp $m -lr $S > r.pgm && pgmramp $m -tb $S > g.pgm && pgmramp $m -ellipse $S > b.pgm\n"
                      "  pamstack -tupletype=RGB r.pgm g.pgm b.pgm 2>/dev/null | pamtopnm > rgb${m:+16}.ppm\n"
                      "  pgmramp $m -diagonal $S > grey${m:+16}.pgm\n"
                      "done\n"
                      "printf 'P3 2 1 255 255 255 255 0 0 0\\n' > wb.ppm\n"
                      "printf 'P3 2 1 255 0 0 0 255 255 255\\n' > bw.ppm\n"
                      "pgmtopbm -dither8 grey.pgm > dots.pbm\n"
                      "ppmtoppm < dots.pbm > src2.ppm\n"
                      "pnmquant 12 rgb.ppm > pal.ppm 2>/dev/null")
                      .arg(kWidth)
                      .arg(kHeight),
                  &out);
    if (!made_) ADD_FAILURE() << out.toStdString();
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "netpbm or libjpeg's tools are missing";
    publishSettings(dir_);
  }
  static QString path(const QString& name) { return dir_ + u'/' + name; }
  static void make(const QString& commands) {
    QString out;
    ASSERT_TRUE(runIn(dir_, QStringLiteral("rm -f in ref.pnm && ") + commands, &out)) << commands.toStdString() << "\n"
                                                                                      << out.toStdString();
  }
  // Opens `in` under the name the selector needs.
  static QString as(const char* suffix) {
    const QString named = path(QStringLiteral("in") + QLatin1String(suffix));
    QFile::remove(named);
    EXPECT_TRUE(QFile::copy(path(QStringLiteral("in")), named));
    return named;
  }

  // Every line against the reference picture (pixel i of line L at row H-1-i, column L);
  // the count of pixels that differ, with the first of them.
  static int compare(ReaderRun& run, const Pnm& ref, int tolerance, std::string* first) {
    const bool density = run.mode == ColorMode_BiLevel;
    int wrong = 0;
    for (unsigned int l = 0; l < run.width; ++l) {
      const std::vector<std::uint32_t> line = run.line(l, density ? 1 : -1, density ? 1 : 4);
      for (unsigned int i = 0; i < run.height; ++i) {
        const int x = int(l), y = int(run.height - 1 - i);
        std::uint32_t want = 0;
        if (ref.maxval == 1)
          want = ref.at(x, y) ? 255 : 0;  // a PBM's 1 is black: ink
        else if (ref.depth < 3)
          want = ref.byte(x, y) * 0x010101u;
        else if (density)
          want = ref.byte(x, y) == 0 ? 255 : 0;
        else
          want = std::uint32_t(ref.byte(x, y, 0)) << 16 | std::uint32_t(ref.byte(x, y, 1)) << 8 | ref.byte(x, y, 2);
        const std::uint32_t got = line[i] & (density ? 0xFFu : 0xFFFFFFu);
        bool same = true;
        for (int shift = 0; shift < 24; shift += 8)
          same = same && std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= tolerance;
        if (!same && wrong++ == 0)
          *first = QStringLiteral("line %1 pixel %2: %3, reference %4")
                       .arg(l)
                       .arg(i)
                       .arg(got, 6, 16, QChar(u'0'))
                       .arg(want, 6, 16, QChar(u'0'))
                       .toStdString();
      }
    }
    return wrong;
  }

  static inline QString dir_;
  static inline bool made_ = false;
};

const char* suffixOf(const Fixture& f) {
  const QLatin1String name(f.name);
  return name.startsWith(QLatin1String("png")) ? ".png" : name.startsWith(QLatin1String("jpeg")) ? ".jpg" : ".gif";
}

TEST_F(RasterReader, EveryFixtureGivesThePictureItWasMadeFrom) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    make(QString::fromLatin1(f.make));
    const Pnm ref = readPnm(path(QString::fromLatin1(f.ref)));
    ASSERT_TRUE(ref.valid());
    for (const bool rotated : {false, true}) {  // the rotate flag turns TIFFs only
      ReaderRun run;
      runReader(run, as(suffixOf(f)), dir_, {.rotate = rotated});
      ASSERT_EQ(run.header, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
      ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
      EXPECT_EQ(run.mode, f.mode);
      EXPECT_EQ(run.width, unsigned(kWidth));
      EXPECT_EQ(run.height, unsigned(kHeight));
      std::string first;
      EXPECT_EQ(compare(run, ref, f.tolerance, &first), 0) << first;
    }
  }
}

// An Exif APP1 marker of one directory holding only the Orientation (big-endian, as cameras
// of one maker write it, or little-endian as others do), placed after the start marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, bool littleEndian) {
  QByteArray tiff = littleEndian ? QByteArray("II\x2a\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18)
                                 : QByteArray("MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
  tiff += littleEndian ? QByteArray(1, char(orientation)) + QByteArray(3, '\0')
                       : QByteArray(1, '\0') + QByteArray(1, char(orientation)) + QByteArray(2, '\0');
  tiff += QByteArray(4, '\0');  // no next directory
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray app1("\xFF\xE1", 2);
  app1 += char((body.size() + 2) >> 8);
  app1 += char((body.size() + 2) & 0xFF);
  return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

// Each of the eight orientations turns the picture as ImageMagick's -auto-orient shows it.
TEST_F(RasterReader, AJpegIsTurnedAsItsExifOrientationShows) {
  if (!missingTools({"convert"}).isEmpty()) GTEST_SKIP() << "ImageMagick is missing";
  make(QStringLiteral("cjpeg -quality 95 rgb.ppm > plain.jpg"));
  const QByteArray plain = readFile(path(QStringLiteral("plain.jpg")));
  for (int orientation = 1; orientation <= 8; ++orientation) {
    for (const bool le : {false, true}) {
      SCOPED_TRACE(testing::Message() << "orientation " << orientation << (le ? " II" : " MM"));
      ASSERT_TRUE(writeFile(path(QStringLiteral("o.jpg")), withExifOrientation(plain, orientation, le)));
      make(QStringLiteral("cp o.jpg in && convert o.jpg -auto-orient ref.ppm"));
      const Pnm ref = readPnm(path(QStringLiteral("ref.ppm")));
      ASSERT_TRUE(ref.valid());
      ReaderRun run;
      runReader(run, as(".jpg"), dir_);
      ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
      EXPECT_EQ(run.width, unsigned(ref.width));
      EXPECT_EQ(run.height, unsigned(ref.height));
      std::string first;
      EXPECT_EQ(compare(run, ref, 1, &first), 0) << first;
    }
  }
}

TEST_F(RasterReader, TransparencyFillsTheAlphaMask) {
  const Pnm ramp = readPnm(path(QStringLiteral("ramp.pgm")));
  ASSERT_TRUE(ramp.valid());
  make(QStringLiteral("pnmtopng -force -alpha=ramp.pgm rgb.ppm > in"));
  ReaderRun run;
  runReader(run, as(".png"), dir_);
  ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
  for (const unsigned int l : {0u, 7u, unsigned(kWidth - 1)}) {
    const auto mask = run.line(l, -1, 1);
    for (unsigned int i = 0; i < run.height; ++i) EXPECT_EQ(mask[i], ramp.byte(int(l), int(run.height - 1 - i))) << i;
  }
  // One colour of a GIF transparent: its pixels clear in the mask, the others opaque.
  const Pnm few = readPnm(path(QStringLiteral("pal.ppm")));
  const std::uint32_t key = std::uint32_t(few.byte(0, 0, 0)) << 16 | few.byte(0, 0, 1) << 8 | few.byte(0, 0, 2);
  make(QStringLiteral("pamtogif -transparent=rgb:%1/%2/%3 pal.ppm > in 2>/dev/null")
           .arg(few.byte(0, 0, 0), 2, 16, QChar(u'0'))
           .arg(few.byte(0, 0, 1), 2, 16, QChar(u'0'))
           .arg(few.byte(0, 0, 2), 2, 16, QChar(u'0')));
  ReaderRun gif;
  runReader(gif, as(".gif"), dir_);
  ASSERT_EQ(gif.prepare, S_OK) << veyra::test::errorText(gif.filter.Get()).toStdString();
  int clear = 0;
  for (unsigned int l = 0; l < gif.width; ++l) {
    const auto mask = gif.line(l, -1, 1);
    for (unsigned int i = 0; i < gif.height; ++i) {
      const int y = int(gif.height - 1 - i);
      const std::uint32_t c =
          std::uint32_t(few.byte(int(l), y, 0)) << 16 | few.byte(int(l), y, 1) << 8 | few.byte(int(l), y, 2);
      EXPECT_EQ(mask[i], c == key ? 0u : 255u) << l << " " << i;
      clear += c == key;
    }
  }
  EXPECT_GT(clear, 0);
}

TEST_F(RasterReader, DensitiesBecomePixelsPerMillimetreOrTheImportSetting) {
  struct Case {
    const char* make;
    const char* suffix;
    double x, y;
  };
  const Case cases[] = {
      {"pnmtopng -size='11811 11811 1' src.ppm > in", ".png", 11.811, 11.811},
      {"pnmtopng -size='11811 5906 1' src.ppm > in", ".png", 11.811, 5.906},
      {"pnmtopng -size='2 1 0' src.ppm > in", ".png", 4.0, 4.0},  // an aspect ratio only
      {"pnmtopng src.ppm > in", ".png", 4.0, 4.0},
      {"pnmtojpeg -density=300x150dpi src.ppm > in", ".jpg", 11.811, 11.811},  // horizontal both ways
      {"pnmtojpeg -density=50x20dpcm src.ppm > in", ".jpg", 5.0, 5.0},
      {"pnmtojpeg -density=2x1 src.ppm > in", ".jpg", 4.0, 4.0},
      {"pamtogif pal.ppm > in 2>/dev/null", ".gif", 4.0, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    make(QString::fromLatin1(c.make));
    ReaderRun run;
    runReader(run, as(c.suffix), dir_, {.prepare = false});
    ASSERT_EQ(run.header, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    EXPECT_NEAR(run.resX, c.x, 1e-3);
    EXPECT_NEAR(run.resY, c.y, 1e-3);
  }
}

// A PNG chunk with its length and CRC.
QByteArray chunk(const char* type, const QByteArray& data) {
  QByteArray c(4, '\0');
  qToBigEndian(quint32(data.size()), c.data());
  c += QByteArray(type, 4) + data;
  QByteArray crc(4, '\0');
  qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(c.constData() + 4), uInt(c.size() - 4))), crc.data());
  return c + crc;
}

// A palette PNG of `colours` entries (reds) and one row of packed indices after its filter byte.
QByteArray palettePng(unsigned width, int depth, int colours, const QByteArray& row) {
  QByteArray ihdr(13, '\0');
  qToBigEndian(quint32(width), ihdr.data());
  qToBigEndian(quint32(1), ihdr.data() + 4);
  ihdr[8] = char(depth);
  ihdr[9] = 3;  // palette
  QByteArray plte;
  for (int i = 0; i < colours; ++i) plte.append(char(255 - i * 40)).append('\0').append('\0');
  const QByteArray raw = QByteArray(1, '\0') + row;
  QByteArray idat(qsizetype(compressBound(uLong(raw.size()))), '\0');
  uLongf size = uLongf(idat.size());
  compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
           uLong(raw.size()));
  idat.resize(qsizetype(size));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("PLTE", plte) + chunk("IDAT", idat) +
         chunk("IEND", {});
}

// An index past the palette names no colour: refused with the index and the palette's size,
// as the GIF, PICT, BMP and TGA readers refuse it; indices within a short palette open.
TEST_F(RasterReader, APngIndexPastItsPaletteIsRefused) {
  struct {
    const char* name;
    QByteArray bytes;
    const char* refusal;  // null: opens
  } const cases[] = {
      {"8 bits, index 5 of 2 colours", palettePng(2, 8, 2, QByteArray::fromHex("0105")),
       "colour index 5, but its palette holds 2 colours"},
      {"1 bit, index 1 of one colour", palettePng(2, 1, 1, QByteArray::fromHex("40")),
       "colour index 1, but its palette holds 1 colour."},
      {"4 bits, indices 1 and 2 of 3 colours", palettePng(2, 4, 3, QByteArray::fromHex("12")), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QStringLiteral("index.png"));
    ASSERT_TRUE(writeFile(file, c.bytes));
    try {
      const DecodedPicture p = decodeWhole(file);
      EXPECT_EQ(c.refusal, nullptr) << "decoded";
      EXPECT_EQ(p.header.width, 2u);
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::PictureDecoder);
      ASSERT_NE(c.refusal, nullptr) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(QLatin1String(c.refusal))) << e.text().toStdString();
    }
  }
}

TEST_F(RasterReader, PicturesLargerThanADesignAreRefusedAtTheHeader) {
  for (const quint32 side : {1000001u, 0x7FFFFFFFu}) {
    QByteArray ihdr(13, '\0');
    qToBigEndian(side, ihdr.data());
    qToBigEndian(quint32(1), ihdr.data() + 4);
    ihdr[8] = 8;  // 8-bit grey
    QFile f(path(QStringLiteral("huge.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(16, '\0')) +
            chunk("IEND", {}));
    f.close();
    ReaderRun run;
    runReader(run, f.fileName(), dir_, {.prepare = false});
    EXPECT_EQ(run.header, E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), err::PictureTooLarge) << side;
  }
}

// The peak of this process's resident memory (VmHWM) less what it held (VmRSS), in kB.
long residentKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
  return -1;
}

// A chunk that declares 2 GB in a file of 57 bytes: libpng warns that it is too large and
// then allocates and reads the length anyway. Refused within a few MB, each in a child
// process whose memory peak starts at what it inherits.
TEST_F(RasterReader, AChunkDeclaringGigabytesIsRefusedWithinAFewMegabytes) {
  QByteArray ihdr(13, '\0');
  qToBigEndian(quint32(4), ihdr.data());
  qToBigEndian(quint32(2), ihdr.data() + 4);
  ihdr[8] = 8;
  for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "eXIf"}) {
    SCOPED_TRACE(type);
    QByteArray head(4, '\0');
    qToBigEndian(quint32(0x7FFFFFF0), head.data());
    const QByteArray bytes =
        (QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + head + type + "abc\0defghijklmnop").left(57);
    QFile f(path(QStringLiteral("huge.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const pid_t child = ::fork();
    if (child == 0) {
      const long before = residentKb("VmRSS:");
      bool refused = false;
      try {
        openPicture(f.fileName());
      } catch (const CVeyraException& e) {
        refused = e.errNumber() == err::PictureDecoder;
      }
      const long grown = residentKb("VmHWM:") - before;
      ::_exit(!refused ? 2 : grown > 16 * 1024 ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "not refused";
    EXPECT_NE(WEXITSTATUS(status), 3) << "more than 16 MB for a file of 57 bytes";
  }
}

// Every cut of a file ends in an error of the decoder, in the header or the preparation, and
// never in a design of stale or padded pixels.
TEST_F(RasterReader, FilesCutShortAreRefused) {
  struct Case {
    const char* make;
    const char* suffix;
  };
  for (const Case c : {Case{"pnmtopng src.ppm > in", ".png"}, Case{"pnmtopng -interlace src.ppm > in", ".png"},
                       Case{"cjpeg src.ppm > in", ".jpg"}, Case{"cjpeg -progressive src.ppm > in", ".jpg"},
                       Case{"pamtogif pal.ppm > in 2>/dev/null", ".gif"},
                       Case{"pamtogif -interlace pal.ppm > in 2>/dev/null", ".gif"}}) {
    SCOPED_TRACE(c.make);
    make(QString::fromLatin1(c.make));
    QFile whole(path(QStringLiteral("in")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The last bytes hold only the end marker (JPEG, PNG) or trailer (GIF) after the pixels.
    const qsizetype ends = QLatin1String(c.suffix) == QLatin1String(".gif") ? 2 : 12;
    for (const qsizetype keep : {qsizetype(20), bytes.size() / 3, bytes.size() * 3 / 4, bytes.size() - ends - 1}) {
      SCOPED_TRACE(keep);
      const QString cut = path(QStringLiteral("cut") + QLatin1String(c.suffix));
      QFile out(cut);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(bytes.left(keep));
      out.close();
      const qsizetype filesOpen = QDir(QStringLiteral("/proc/self/fd")).count();
      {
        ReaderRun run;
        runReader(run, cut, dir_);
        EXPECT_TRUE(FAILED(run.header) || FAILED(run.prepare));
        EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), err::PictureDecoder)
            << veyra::test::errorText(run.filter.Get()).toStdString();
      }
      EXPECT_EQ(QDir(QStringLiteral("/proc/self/fd")).count(), filesOpen) << "a refused file stays open";
    }
  }
}

// A JPEG of 16 x 16 pixels whose frame declares 65000 x 65000 (a fuzz seed): its scan runs
// into the end marker after the first blocks, and libjpeg would make up the rest as grey; it
// is refused at once, as a cut file is, and not imported as 17 GB after 100 s.
TEST_F(RasterReader, AJpegWhoseScanEndsAtItsEndMarkerIsRefusedAtOnce) {
  struct Nowhere : PixelSink {
    void rect(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::span<const std::uint8_t>) override {}
    std::uint32_t columnsPerRect() const override { return 0; }
  } nowhere;
  const auto start = std::chrono::steady_clock::now();
  try {
    openPicture(QStringLiteral(RASTER_CORPUS_ROOT "/corpus_jpeg/scan_ends_before_its_picture.jpg"))->decode(nowhere);
    ADD_FAILURE() << "decoded";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::PictureDecoder);
    EXPECT_TRUE(e.text().contains(QLatin1String("scan ends at its end marker before its picture")))
        << e.text().toStdString();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Damaged entropy data that libjpeg reads past: every line reports the defect (the import
// ends with warning 64), so the damage is never silent.
TEST_F(RasterReader, DamagedJpegDataIsReportedWithEveryLine) {
  make(QStringLiteral("cjpeg -restart 1B rgb.ppm > in"));
  QFile f(path(QStringLiteral("in")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  f.close();
  const qsizetype rst = bytes.indexOf(QByteArray("\xFF\xD1", 2));  // the second restart marker
  ASSERT_GT(rst, 0);
  bytes[rst + 1] = '\xD5';  // out of sequence
  const QString damaged = path(QStringLiteral("damaged.jpg"));
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(bytes);
  out.close();
  ReaderRun run;
  runReader(run, damaged, dir_);
  ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
  ComPtr<ILineData> line = veyra::test::newLineOf(4, run.height);
  char defect = 0;
  EXPECT_EQ(run.reader->ImportLine(0, line.Get(), 0, 0, -1, &defect), S_OK);
  EXPECT_EQ(defect, 1);
}

// A GIF written by giflib: a screen of 7 x 5 with background colour 2, and one image of 3 x 2
// at column 2, row 1 whose pixels are (x + y) % 2; transparent index 1 when asked.
bool writePlacedGif(const QString& file, int transparent, int screenW = 7, int screenH = 5) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(file).constData(), false, &error);
  if (!gif) return false;
  const GifColorType colours[4] = {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  bool ok = EGifPutScreenDesc(gif, screenW, screenH, 2, 2, map) == GIF_OK;
  if (transparent >= 0) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 2, 1, 3, 2, false, nullptr) == GIF_OK;
  for (int y = 0; y < 2 && ok; ++y) {
    GifPixelType row[3] = {GifPixelType(y % 2), GifPixelType((1 + y) % 2), GifPixelType(y % 2)};
    ok = EGifPutLine(gif, row, 3) == GIF_OK;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

TEST_F(RasterReader, AGifImageIsPlacedInItsScreen) {
  const QString file = path(QStringLiteral("placed.gif"));
  for (const int transparent : {-1, 1}) {
    SCOPED_TRACE(transparent);
    ASSERT_TRUE(writePlacedGif(file, transparent));
    ReaderRun run;
    runReader(run, file, dir_);
    ASSERT_EQ(run.prepare, S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    EXPECT_EQ(run.mode, ColorMode_DefinedColor);
    ASSERT_EQ(run.width, 7u);
    ASSERT_EQ(run.height, 5u);
    for (unsigned int l = 0; l < run.width; ++l) {
      const auto line = run.line(l, -1, 4);
      const auto mask = transparent >= 0 ? run.line(l, -1, 1) : std::vector<std::uint32_t>();
      for (unsigned int i = 0; i < run.height; ++i) {
        const int x = int(l), y = int(run.height - 1 - i);
        const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
        const int index = inside ? (x - 2 + y - 1) % 2 : transparent >= 0 ? transparent : 2;
        const std::uint32_t want[4] = {0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000};
        EXPECT_EQ(line[i] & 0xFFFFFF, want[index]) << x << "," << y;
        if (transparent >= 0) {
          EXPECT_EQ(mask[i], index == transparent ? 0u : 255u) << x << "," << y;
        }
      }
    }
  }
  ASSERT_TRUE(writePlacedGif(file, -1, 4, 2));  // a screen smaller than its image clips it
  ReaderRun clipped;
  runReader(clipped, file, dir_, {.prepare = false});
  EXPECT_EQ(clipped.width, 4u);
  EXPECT_EQ(clipped.height, 2u);
}

}  // namespace
}  // namespace veyra::import::test
