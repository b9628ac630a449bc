/*
 * Writes one page as a TIFF, reading the page's rows once from top to bottom. WriteTiff opens the
 * part file, sets the tags and then hands the rows to one of three writers: compressed strips,
 * plain strips or tiles. Each writer passes its rows through RowOut, which reorders the channels
 * and, for Lab, moves the colours from D65 to D50. Errors travel as exceptions from fail, so the
 * guards in WriteTiff close and remove the part file on the way out. Only after a flush that
 * succeeded does placeFinished give the file its final name.
 */
#include "tiff_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "strip_encoder.h"

namespace veyra::print {

namespace {

constexpr int kFailed = 3;
// Used for the tag and for StripShape alike: the encoder has to cut the strips just where the tag
// says they end.
constexpr unsigned int kStripRows = 64;
// Also the number of rows writeTiles gathers before it writes; TIFF wants tile sides that are
// multiples of 16.
constexpr unsigned int kTile = 256;

// Since it never returns, placeFinished may end in a call to it without a return value.
[[noreturn]] void fail(const QString& text) { VEYRA_THROW_TEXT(kFailed, text); }

// A profile's colour space (header bytes 16..19).
QByteArray colourSpaceOf(const QByteArray& profile) { return profile.size() >= 20 ? profile.mid(16, 4) : QByteArray(); }

// One page row in the TIFF's order: red, green, blue; or L, a, b.
void toTiffRow(const unsigned char* in, unsigned char* out, unsigned int width) {
  // The page has four bytes a pixel and the TIFF three: the first three are taken in reverse and
  // the fourth is dropped.
  for (unsigned int c = 0; c < width; ++c, in += 4, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

// The program's white (D65), to which its Lab is relative.
const cmsCIEXYZ kProgramWhite{0.95047, 1.0, 1.08883};

// Little CMS's float Lab: L / 100, (a + 128) / 255, (b + 128) / 255.
int adaptToD50(const cmsFloat32Number in[], cmsFloat32Number out[], void*) {
  // Undoes the scaling to 0..1: an a of 128 / 255 becomes 128 - 128 = 0, the neutral axis.
  const cmsCIELab lab{in[0] * 100.0, in[1] * 255.0 - 128.0, in[2] * 255.0 - 128.0};
  cmsCIEXYZ xyz{}, adapted{};
  cmsLab2XYZ(&kProgramWhite, &xyz, &lab);
  cmsAdaptToIlluminant(&adapted, &kProgramWhite, cmsD50_XYZ(), &xyz);
  cmsCIELab d50{};
  cmsXYZ2Lab(cmsD50_XYZ(), &d50, &adapted);
  const double v[3] = {d50.L / 100.0, (d50.a + 128.0) / 255.0, (d50.b + 128.0) / 255.0};
  // The adaptation can push a colour at the edge past the range that the grid encodes; it is cut
  // to the nearest end.
  for (int i = 0; i < 3; ++i) out[i] = cmsFloat32Number(std::clamp(v[i], 0.0, 1.0));
  // A zero here would stop the sampling, and the constructor would then fail.
  return 1;
}

}  // namespace

// Samples adaptToD50 into a colour grid, wraps the grid in a Lab-to-Lab link profile and builds an
// 8-bit transform from it. The grid, the pipeline and the profile are needed only until the
// transform exists.
D50Lab::D50Lab() {
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
  cmsStage* grid = cmsStageAllocCLutFloat(nullptr, 33, 3, 3, nullptr);
  cmsHPROFILE link = cmsCreateProfilePlaceholder(nullptr);
  // The order matters: the grid is sampled before the pipeline takes it over, and a failure at any
  // point leaves grid set, so that it is freed below.
  if (pipeline && grid && link && cmsStageSampleCLutFloat(grid, adaptToD50, nullptr, 0) &&
      cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, grid)) {
    grid = nullptr;  // the pipeline's now
    cmsSetProfileVersion(link, 4.3);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    cmsSetColorSpace(link, cmsSigLabData);
    cmsSetPCS(link, cmsSigLabData);
    if (cmsWriteTag(link, cmsSigAToB0Tag, pipeline))
      transform_ = cmsCreateTransform(link, TYPE_Lab_8, nullptr, TYPE_Lab_8, INTENT_PERCEPTUAL, 0);
  }
  if (grid) cmsStageFree(grid);
  // cmsWriteTag stored a copy of the pipeline in the profile, so this one is still ours to free.
  if (pipeline) cmsPipelineFree(pipeline);
  if (link) cmsCloseProfile(link);
  // Tested only after the clean-up, because a constructor that throws gets no destructor call.
  if (!transform_) fail(QStringLiteral("The Lab page's adaptation to D50 cannot be made."));
}

D50Lab::~D50Lab() { cmsDeleteTransform(transform_); }

// Little CMS's 8-bit Lab holds a and b offset by 128.
void D50Lab::Adapt(unsigned char* row, unsigned int width) const {
  const std::size_t n = std::size_t(width) * 3;
  // Flipping the top bit turns a signed byte into one offset by 128 and back again: 0 becomes 128,
  // -1 (0xFF) becomes 127. The same step therefore serves before and after the transform; L is
  // left alone.
  for (std::size_t i = 0; i < n; i += 3) row[i + 1] ^= 0x80, row[i + 2] ^= 0x80;
  cmsDoTransform(transform_, row, row, width);
  for (std::size_t i = 0; i < n; i += 3) row[i + 1] ^= 0x80, row[i + 2] ^= 0x80;
}

namespace {

// One page row as the TIFF takes it.
class RowOut {
 public:
  // The link is made once for the page, not for each row; an RGB page leaves lab_ null and skips
  // the adaptation.
  explicit RowOut(bool lab) {
    if (lab) lab_ = std::make_unique<D50Lab>();
  }
  void operator()(const unsigned char* in, unsigned char* out, unsigned int width) const {
    // Has to come first, since Adapt expects three bytes a pixel with L in front.
    toTiffRow(in, out, width);
    if (lab_) lab_->Adapt(out, width);
  }

 private:
  std::unique_ptr<D50Lab> lab_;
};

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
  // To be called once at most. The member is cleared first, so the destructor does not close the
  // handle a second time.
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

// Has to run before the first row is written, as libtiff fixes the layout then.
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
  // Only an RGB page carries its profile into the TIFF; a Lab page's values have been adapted to
  // D50 and need none.
  if (!c.lab && !f.profile.isEmpty())
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(f.profile.size()), f.profile.constData());
  if (c.strips) {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kStripRows);
  } else {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(t, TIFFTAG_TILELENGTH, kTile);
  }
}

// Compressed strips are encoded on worker threads while the next rows are read.
void writeCompressedStrips(TIFF* t, PageFile& page, const RowOut& toTiffRow, const TiffChoice& c,
                           const QString& target) {
  StripShape shape;
  shape.width = page.facts().width;
  shape.height = page.facts().height;
  shape.rowsPerStrip = kStripRows;
  shape.photometric = c.lab ? PHOTOMETRIC_CIELAB : PHOTOMETRIC_RGB;
  shape.compression = COMPRESSION_LZW;
  // The writer reports a failure as a short sentence; the target's name is added here and the
  // exception thrown.
  StripWriter strips(
      t, shape, [&target](const char* what) { fail(QStringLiteral("%1 %2").arg(QString::fromLatin1(what), target)); });
  page.rows([&](unsigned int r, const unsigned char* px) {
    // toTiffRow is the RowOut parameter here, not the function of that name, so a Lab row is
    // adapted as well.
    toTiffRow(px, strips.row(r), shape.width);
    strips.rowDone(r);
  });
  strips.finish();
}

void writeStrips(TIFF* t, PageFile& page, const RowOut& toTiffRow, const QString& target) {
  const unsigned int width = page.facts().width;
  std::vector<unsigned char> row(std::size_t(width) * 3);
  page.rows([&](unsigned int r, const unsigned char* px) {
    toTiffRow(px, row.data(), width);
    if (TIFFWriteScanline(t, row.data(), r, 0) != 1)
      fail(QStringLiteral("Row %1 of %2 cannot be written.").arg(r).arg(target));
  });
}

// Tiles take 256 rows at a time: one band of rows is held, never the page.
void writeTiles(TIFF* t, PageFile& page, const RowOut& toTiffRow, const QString& target) {
  const unsigned int width = page.facts().width, height = page.facts().height;
  // Rounded up: a page 600 wide needs (600 + 255) / 256 = 3 tiles, and columns 600 to 767 stay
  // zero.
  const std::size_t across = (width + kTile - 1) / kTile;
  // The band is as wide as its tiles, not as the page: 3 tiles across take 256 * 768 * 3 = 589824
  // bytes.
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
    // Without this a short last band would carry rows of the band above into its lower part.
    std::fill(band.begin(), band.end(), 0);
  };
  page.rows([&](unsigned int r, const unsigned char* px) {
    toTiffRow(px, band.data() + std::size_t(r % kTile) * across * kTile * 3, width);
    // A full band or the page's last row sets off the write. At a height of 600 that is after rows
    // 255, 511 and 599, with tops 0, 256 and 512.
    if (r % kTile == kTile - 1 || r + 1 == height) flush(r - r % kTile);
  });
}

}  // namespace

QString TiffNameFor(const QString& pageFile) {
  // Only the last suffix is dropped: "Seedtmp12.x" gives "Seed.tif", and "tmp7.x", of which
  // nothing remains, gives "page.tif".
  QString base = QFileInfo(pageFile).completeBaseName();
  static const QRegularExpression tmpTail(QStringLiteral("tmp\\d*$"));
  base.remove(tmpTail);
  return (base.isEmpty() ? QStringLiteral("page") : base) + QStringLiteral(".tif");
}

QString PartNameFor(const QString& target) { return target + QStringLiteral(".part"); }

namespace {

// The finished file takes the first free name: the rename replaces nothing.
QString placeFinished(const QString& part, const QString& target) {
  const QFileInfo info(target);
  const QString base = info.dir().filePath(info.completeBaseName()), suffix = info.suffix();
  constexpr int kNames = 10000;
  // The first try is the target itself, the second "a (2).tif" for "a.tif".
  for (int n = 1; n <= kNames; ++n) {
    const QString name =
        n == 1 ? target : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix.isEmpty() ? QString() : "." + suffix);
    // QFile::rename refuses a name that exists, so trying it is the test; asking beforehand would
    // leave a gap in which another program could take the name.
    if (QFile::rename(part, name)) return name;
    // The name is free and the rename still failed, so another number would not help.
    if (!QFile::exists(name)) fail(QStringLiteral("%1 cannot be made.").arg(name));
  }
  fail(QStringLiteral("%1 and %2 further names exist.").arg(target).arg(kNames - 1));
}

}  // namespace

QString WriteTiff(PageFile& page, const TiffChoice& choice, const QString& target) {
  const PageFacts& f = page.facts();
  // Tested before any file is touched. ICC signatures have four bytes, hence the blank in "Lab ";
  // a profile too short for its header gives an empty one and is refused too.
  if (choice.lab && !f.profile.isEmpty() && colourSpaceOf(f.profile) != "Lab ")
    fail(QStringLiteral("The Lab page holds a profile of colour space \"%1\".")
             .arg(QString::fromLatin1(colourSpaceOf(f.profile)).trimmed()));
  const QString part = PartNameFor(target);
  QFile::remove(part);
  // A half-written file never stays.
  const ScopeExit removePart([&part] { QFile::remove(part); });
  {
    // The inner block ends the Tiff's life before the rename, and on failure before removePart
    // runs: Windows neither renames nor deletes a file that is still open.
    Tiff tiff(part);
    setTags(tiff.get(), f, choice);
    const RowOut rows(choice.lab);
    if (choice.strips && choice.compressed)
      writeCompressedStrips(tiff.get(), page, rows, choice, target);
    else if (choice.strips)
      writeStrips(tiff.get(), page, rows, target);
    else
      writeTiles(tiff.get(), page, rows, target);
    if (!tiff.close()) fail(QStringLiteral("%1 cannot be written to the end.").arg(target));
  }
  return placeFinished(part, target);
}

}  // namespace veyra::print
