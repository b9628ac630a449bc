#include "tiff_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <tiffio.h>

#include <vector>

#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"

namespace veyra::print {

namespace {

constexpr int kFailed = 3;
constexpr unsigned int kStripRows = 64;
constexpr unsigned int kTile = 256;

[[noreturn]] void fail(const QString& text) { VEYRA_THROW_TEXT(kFailed, text); }

// A profile's colour space (header bytes 16..19).
QByteArray colourSpaceOf(const QByteArray& profile) { return profile.size() >= 20 ? profile.mid(16, 4) : QByteArray(); }

// One page row in the TIFF's order: red, green, blue; or L, a, b.
void toTiffRow(const unsigned char* in, unsigned char* out, unsigned int width) {
  for (unsigned int c = 0; c < width; ++c, in += 4, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

class Tiff {
 public:
  explicit Tiff(const QString& path) : tif_(TIFFOpen(QFile::encodeName(path).constData(), "w")) {
    if (!tif_) fail(QStringLiteral("%1 cannot be written.").arg(path));
  }
  ~Tiff() {
    if (tif_) TIFFClose(tif_);
  }
  Tiff(const Tiff&) = delete;
  Tiff& operator=(const Tiff&) = delete;
  TIFF* get() const { return tif_; }
  bool close() {
    TIFF* t = tif_;
    tif_ = nullptr;
    // Flush reports a failed write (a full disk); close itself answers nothing.
    const bool ok = TIFFFlush(t) == 1;
    TIFFClose(t);
    return ok;
  }

 private:
  TIFF* tif_;
};

void setTags(TIFF* t, const PageFacts& f, const TiffChoice& c) {
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, f.width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, f.height);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, c.lab ? PHOTOMETRIC_CIELAB : PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, c.compressed ? COMPRESSION_LZW : COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, float(f.dpiX));
  TIFFSetField(t, TIFFTAG_YRESOLUTION, float(f.dpiY));
  if (!c.lab && !f.profile.isEmpty())
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(f.profile.size()), f.profile.constData());
  if (c.strips) {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kStripRows);
  } else {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(t, TIFFTAG_TILELENGTH, kTile);
  }
}

void writeStrips(TIFF* t, PageFile& page, const QString& target) {
  const unsigned int width = page.facts().width;
  std::vector<unsigned char> row(std::size_t(width) * 3);
  page.rows([&](unsigned int r, const unsigned char* px) {
    toTiffRow(px, row.data(), width);
    if (TIFFWriteScanline(t, row.data(), r, 0) != 1)
      fail(QStringLiteral("Row %1 of %2 cannot be written.").arg(r).arg(target));
  });
}

// Tiles take 256 rows at a time: one band of rows is held, never the page.
void writeTiles(TIFF* t, PageFile& page, const QString& target) {
  const unsigned int width = page.facts().width, height = page.facts().height;
  const std::size_t across = (width + kTile - 1) / kTile;
  std::vector<unsigned char> band(std::size_t(kTile) * across * kTile * 3, 0);
  std::vector<unsigned char> tile(std::size_t(kTile) * kTile * 3);
  auto flush = [&](unsigned int top) {
    for (std::size_t c = 0; c < across; ++c) {
      for (unsigned int y = 0; y < kTile; ++y)
        std::copy_n(band.data() + (std::size_t(y) * across * kTile + c * kTile) * 3, std::size_t(kTile) * 3,
                    tile.data() + std::size_t(y) * kTile * 3);
      if (TIFFWriteTile(t, tile.data(), uint32_t(c * kTile), top, 0, 0) < 0)
        fail(QStringLiteral("A tile of %1 cannot be written.").arg(target));
    }
    std::fill(band.begin(), band.end(), 0);
  };
  page.rows([&](unsigned int r, const unsigned char* px) {
    toTiffRow(px, band.data() + std::size_t(r % kTile) * across * kTile * 3, width);
    if (r % kTile == kTile - 1 || r + 1 == height) flush(r - r % kTile);
  });
}

}  // namespace

QString TiffNameFor(const QString& pageFile) {
  QString base = QFileInfo(pageFile).completeBaseName();
  static const QRegularExpression tmpTail(QStringLiteral("tmp\\d*$"));
  base.remove(tmpTail);
  return (base.isEmpty() ? QStringLiteral("page") : base) + QStringLiteral(".tif");
}

void WriteTiff(PageFile& page, const TiffChoice& choice, const QString& target) {
  const PageFacts& f = page.facts();
  if (choice.lab && !f.profile.isEmpty() && colourSpaceOf(f.profile) != "Lab ")
    fail(QStringLiteral("The Lab page holds a profile of colour space \"%1\".")
             .arg(QString::fromLatin1(colourSpaceOf(f.profile)).trimmed()));
  const QString part = target + QStringLiteral(".part");
  QFile::remove(part);
  // A half-written file never stays.
  const ScopeExit removePart([&part] { QFile::remove(part); });
  {
    Tiff tiff(part);
    setTags(tiff.get(), f, choice);
    if (choice.strips)
      writeStrips(tiff.get(), page, target);
    else
      writeTiles(tiff.get(), page, target);
    if (!tiff.close()) fail(QStringLiteral("%1 cannot be written to the end.").arg(target));
  }
  QFile::remove(target);
  if (!QFile::rename(part, target)) fail(QStringLiteral("%1 cannot be made.").arg(target));
}

}  // namespace veyra::print
