/*
 * Reads one page of a TIFF and delivers its rows, converted and in the stored orientation, to an
 * orienting sink. The constructor picks the page, reads its tags and settles the sample layout,
 * refusing what the converters cannot take; the decoding paths rely on those checks. Decoding then
 * goes by tiles, by strips of separate planes or by interleaved rows, the last with strips decoded
 * ahead where that pays. Whichever path is taken, stored rows are gathered in batches, passed
 * through convertRow and given to the sink from top to bottom as stored.
 */
#include "tiff_decoder.h"

#include <tiffio.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/chunk_workers.h"
#include "plugins/import/readers/picture/orienting_sink.h"
#include "strip_reader.h"

namespace veyra::import {
namespace {

constexpr std::uint32_t kMaxSide = 1000000;                         // of a design, in pixels
constexpr std::uint64_t kMaxStripBytes = std::uint64_t(512) << 20;  // one separate strip of all planes
constexpr int kMaxSamples = 8;                                      // colours and extra samples of one pixel
constexpr std::uint64_t kRowBatchBytes = std::uint64_t(4) << 20;
constexpr std::uint64_t kMaxAheadStripBytes = std::uint64_t(16) << 20;  // a strip decoded ahead
constexpr unsigned kMostStripThreads = 6;  // beyond, the caller's conversion is the slower side
// What the strips in flight (two a thread) may hold together: large strips get fewer threads.
constexpr std::uint64_t kAheadBytes = std::uint64_t(96) << 20;
// About 0.197 pixels per millimetre: the factor is one inch divided into millimetres.
constexpr double kDefaultResolution = 5.0 * 0.03937008;  // 5 per inch, as libtiff's default unit

[[noreturn]] void refuse(const QString& what, int line) {
  throw CVeyraException(err::PictureLayout, VEYRA_SOURCE_FILE, line, what);
}

bool oneOf(int v, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

bool TiffDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  if (head.size() < 4) return false;
  // The version number follows the byte order of the mark: 42 is classic TIFF, 43 is BigTIFF, and
  // the zero byte changes sides between II and MM.
  const bool ii = head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
  const bool mm = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
  return ii || mm;
}

std::unique_ptr<PictureDecoder> TiffDecoder::open(const QString& path) { return std::make_unique<TiffDecoder>(path); }

TiffDecoder::TiffDecoder(const QString& path) : path_(path), file_(path) {
  // The page must be current before its tags are read. Its number is kept because the strip reader
  // opens handles of its own and has to move them to the same page.
  directory_ = chooseFirstPage(file_.get(), QFileInfo(path).fileName());
  info_ = readTiffInfo(file_.get());
  chooseLayout();
  // An orientation that swaps the axes swaps size and resolution together: a stored 3000 x 2000
  // page is announced as 2000 x 3000, with resY as its horizontal resolution. info_ keeps the
  // stored values, which the decoding works with.
  const bool turn = OrientingSink::transposes(info_.orientation);
  header_.width = turn ? info_.height : info_.width;
  header_.height = turn ? info_.width : info_.height;
  header_.colour = samples_.colour;
  header_.layout = samples_.layout;
  header_.hasAlpha = samples_.layout == PixelLayout::InkAlpha || samples_.alphaKind != 0;
  const double x = info_.resX > 0 ? info_.resX : kDefaultResolution;
  const double y = info_.resY > 0 ? info_.resY : kDefaultResolution;
  header_.resX = turn ? y : x;
  header_.resY = turn ? x : y;
  header_.iccProfile = info_.iccProfile;
  header_.dropKind = info_.dropKind;
  header_.dropMM = info_.dropMM;
}

// Fills samples_ from the tags and collects every objection in ok, so that one message can name
// the kind refused. It may alter info_.photometric and the handle's JPEG mode, and must run before
// rowBytes_ is used.
void TiffDecoder::chooseLayout() {
  const int bps = info_.bitsPerSample, spp = info_.samplesPerPixel;
  const QString kind = QStringLiteral("TIFF of photometric interpretation %1, %2 bits in %3 samples")
                           .arg(info_.photometric)
                           .arg(bps)
                           .arg(spp);
  if (info_.width == 0 || info_.height == 0 || info_.width > kMaxSide || info_.height > kMaxSide)
    throw CVeyraException(err::PictureTooLarge, VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("%1 x %2 pixels").arg(info_.width).arg(info_.height));
  if (info_.photometric == PHOTOMETRIC_YCBCR && info_.compression == COMPRESSION_JPEG) {
    // libjpeg converts to RGB itself; read as YCbCr the samples would be taken as RGB.
    if (TIFFSetField(file_.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) != 1)
      file_.fail(QStringLiteral("The JPEG colour mode cannot be set."), __LINE__);
    // From here on the page counts as RGB, so this has to come before p is taken. jpegRgb_ lets
    // the strip reader set the same mode on its handles; otherwise its strips would hold YCbCr
    // samples.
    info_.photometric = PHOTOMETRIC_RGB;
    jpegRgb_ = true;
  }
  const int p = info_.photometric;
  samples_.bitsPerSample = bps;
  samples_.samplesPerPixel = spp;
  samples_.minIsBlack = p == PHOTOMETRIC_MINISBLACK;
  // Lab may declare signed samples, since its a and b axes run below zero; for the other kinds
  // only unsigned integers pass.
  const bool unsignedSamples =
      info_.sampleFormat == SAMPLEFORMAT_UINT || (p == PHOTOMETRIC_CIELAB && info_.sampleFormat == SAMPLEFORMAT_INT);
  const bool alpha = info_.alphaKind != 0 && info_.extraSamples > 0;
  bool ok = unsignedSamples;
  if (p == PHOTOMETRIC_MINISWHITE || p == PHOTOMETRIC_MINISBLACK) {
    samples_.colour = bps == 1 ? PictureColour::BiLevel : PictureColour::Grey;
    const bool withAlpha = alpha && bps >= 8 && spp >= 2;
    samples_.layout = withAlpha ? PixelLayout::InkAlpha : PixelLayout::Ink;
    samples_.alphaKind = withAlpha ? info_.alphaKind : 0;
    // Extra samples need at least 8 bits each, so that samples begin on whole bytes. Grey of 8
    // bits with 3 samples passes if 2 of them are declared extra.
    ok = ok && oneOf(bps, {1, 2, 4, 8, 16}) && (spp == 1 || (bps >= 8 && spp == 1 + info_.extraSamples));
  } else if (p == PHOTOMETRIC_RGB) {
    samples_.colour = PictureColour::RGB;
    samples_.layout = PixelLayout::BGRA;
    samples_.alphaKind = alpha && spp >= 4 ? info_.alphaKind : 0;
    // The sample count must be explained by the tags: 4 samples pass only with 1 declared extra,
    // whether or not that one is opacity.
    ok = ok && oneOf(bps, {8, 16}) && spp >= 3 && spp == 3 + info_.extraSamples;
  } else if (p == PHOTOMETRIC_PALETTE) {
    samples_.colour = PictureColour::Palette;
    samples_.layout = PixelLayout::BGRA;
    samples_.palette = info_.palette;
    ok = ok && oneOf(bps, {1, 2, 4, 8}) && spp == 1 && !info_.palette.empty();
  } else if (p == PHOTOMETRIC_SEPARATED) {
    std::uint16_t inks = INKSET_CMYK;
    // Gives the default CMYK when the tag is absent; separations into other inks are refused
    // below.
    TIFFGetFieldDefaulted(file_.get(), TIFFTAG_INKSET, &inks);
    samples_.colour = PictureColour::CMYK;
    samples_.layout = PixelLayout::CMYK;
    ok = ok && inks == INKSET_CMYK && oneOf(bps, {8, 16}) && spp == 4 + info_.extraSamples;
  } else if (p == PHOTOMETRIC_CIELAB) {
    samples_.colour = PictureColour::Lab;
    samples_.layout = PixelLayout::Lab;
    ok = ok && oneOf(bps, {8, 16}) && spp == 3 + info_.extraSamples;
  } else {
    ok = false;
  }
  // Separate planes are merged in steps of bitsPerSample / 8 bytes, which would be 0 below 8 bits.
  // A single sample has nothing to merge and may be smaller.
  if (info_.planar == PLANARCONFIG_SEPARATE && spp > 1 && bps < 8) ok = false;
  if (spp > kMaxSamples) ok = false;
  if (!ok) refuse(QStringLiteral("A %1 is not imported.").arg(kind), __LINE__);
  rowBytes_ = storedRowBytes(samples_, info_.width);
  // scanlines copies or converts rowBytes_ from each row libtiff delivers, so a shorter row would
  // be read past its end. Tiles and separate planes have size checks of their own.
  if (!info_.tiled && info_.planar != PLANARCONFIG_SEPARATE && TIFFScanlineSize64(file_.get()) < rowBytes_)
    file_.fail(QStringLiteral("The TIFF's rows are shorter than its width and samples."), __LINE__);
}

void TiffDecoder::decode(PixelSink& sink) {
  OrientingSink out(sink, info_.orientation, info_.width, info_.height, layoutBytes(samples_.layout));
  if (info_.tiled)
    tiles(out);
  else if (info_.planar == PLANARCONFIG_SEPARATE && info_.samplesPerPixel > 1)
    separateStrips(out);
  else
    scanlines(out);
  out.finish();
}

std::span<std::uint8_t> TiffDecoder::rowsBuffer(OrientingSink& out, std::uint32_t rows) {
  // Prefers the sink's memory to save a copy. If that is too small, converted_ serves instead, and
  // the span then holds only until the next call, which may resize it.
  const std::size_t bytes = std::size_t(info_.width) * layoutBytes(samples_.layout) * rows;
  std::span<std::uint8_t> into = out.rowsBuffer(bytes);
  if (into.size() >= bytes) return into.first(bytes);
  converted_.resize(bytes);
  return converted_;
}

// Converts and passes on one batch. The stored rows must lie exactly rowBytes_ apart, without
// padding, and the batches must come in row order.
void TiffDecoder::deliver(OrientingSink& out, std::uint32_t first, std::uint32_t rows, const std::uint8_t* stored) {
  const std::size_t outRow = std::size_t(info_.width) * layoutBytes(samples_.layout);
  const std::span<std::uint8_t> into = rowsBuffer(out, rows);
  for (std::uint32_t r = 0; r < rows; ++r)
    convertRow(samples_, info_.width, stored + r * rowBytes_, into.data() + r * outRow);
  out.rows(first, rows, into);
}

// Strips decoded ahead on other threads, when the file has several of a size worth it.
std::unique_ptr<StripReader> TiffDecoder::stripsAhead(std::uint64_t lineSize) {
  std::uint32_t rps = info_.height;
  TIFFGetFieldDefaulted(file_.get(), TIFFTAG_ROWSPERSTRIP, &rps);
  // An absent tag means one strip for the whole picture, given as a huge number; the clamp turns
  // that into the height and also keeps the divisor below from being 0.
  rps = std::clamp<std::uint32_t>(rps, 1, info_.height);
  const std::uint32_t strips = (info_.height + rps - 1) / rps;
  const std::uint64_t stripBytes = std::max<std::uint64_t>(std::uint64_t(rps) * lineSize, 1);
  // Each thread has two strips in flight, so strips of 16 MiB allow 96 / 32 = 3 threads, while
  // strips of 1 MiB would allow 48 and are held to 6.
  const unsigned threads = ChunkWorkers::helpersForThisMachine(
      unsigned(std::clamp<std::uint64_t>(kAheadBytes / (2 * stripBytes), 1, kMostStripThreads)));
  // A null result sends scanlines to its own reading loop. That happens with no helper threads, a
  // single strip, strips too large to hold several of, or fewer strips in the file than its height
  // needs.
  if (threads == 0 || strips < 2 || stripBytes > kMaxAheadStripBytes || TIFFNumberOfStrips(file_.get()) < strips)
    return nullptr;
  try {
    return std::make_unique<StripReader>(path_, directory_, jpegRgb_, info_.height, rps, lineSize, threads);
  } catch (const std::system_error&) {
    return nullptr;  // no threads to be had: the strips are read here
  }
}

// Whole strips per batch, converted from the strip reader's rows into the sink's buffer.
void TiffDecoder::stripsFrom(StripReader& reader, OrientingSink& out, std::uint64_t lineSize) {
  const std::size_t outRow = std::size_t(info_.width) * layoutBytes(samples_.layout);
  // The first strip is a full one, since stripsAhead asks for at least two.
  const std::uint32_t rps = reader.rowsOf(0);
  // For 1000 BGRA pixels a row and 16 rows a strip, a strip converts to 64000 bytes, so 65 strips
  // make a batch of 4 MiB. A larger strip still goes alone.
  const std::uint32_t perBatch = std::uint32_t(std::max<std::uint64_t>(kRowBatchBytes / (rps * outRow), 1));
  for (std::uint32_t s0 = 0; s0 < reader.strips(); s0 += perBatch) {
    const std::uint32_t first = s0 * rps, end = std::min(reader.strips(), s0 + perBatch);
    // The last strip may be short: with 100 rows in strips of 32, a batch of strips 2 and 3 begins
    // at row 64 and has 36 rows, not 64.
    const std::uint32_t rows = std::min(info_.height - first, (end - s0) * rps);
    const std::span<std::uint8_t> into = rowsBuffer(out, rows);
    for (std::uint32_t s = s0; s < end; ++s) {
      // Strips come strictly in order, and each span lasts only until the following call, so a
      // strip is converted completely before the next is taken.
      const std::span<const std::uint8_t> strip = reader.next();
      std::uint8_t* to = into.data() + std::size_t(s - s0) * rps * outRow;
      for (std::uint32_t r = 0; r < reader.rowsOf(s); ++r)
        convertRow(samples_, info_.width, strip.data() + r * lineSize, to + r * outRow);
    }
    out.rows(first, rows, into);
  }
}

void TiffDecoder::scanlines(OrientingSink& out) {
  TIFF* tif = file_.get();
  const std::uint64_t lineSize = TIFFScanlineSize64(tif);  // libtiff writes this much per row
  if (lineSize > kMaxStripBytes) file_.fail(QStringLiteral("The TIFF's rows are too long."), __LINE__);
  if (const std::unique_ptr<StripReader> ahead = stripsAhead(lineSize)) return stripsFrom(*ahead, out, lineSize);
  // Rows of 30000 bytes are read 139 at a time. The bounds keep at least one row for very long
  // ones and at most 256 for short ones.
  const std::uint32_t batch = std::uint32_t(std::clamp<std::uint64_t>(kRowBatchBytes / lineSize, 1, 256));
  // A row that libtiff fills exactly is read in place.
  const bool direct = lineSize == rowBytes_;
  // Otherwise each row goes through line, because libtiff writes lineSize bytes and would run over
  // the start of the next row, or past the buffer at the last one.
  std::vector<std::uint8_t> line(direct ? 0 : lineSize), stored(rowBytes_ * batch);
  for (std::uint32_t first = 0; first < info_.height; first += batch) {
    const std::uint32_t rows = std::min(batch, info_.height - first);
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::uint8_t* at = stored.data() + r * rowBytes_;
      // Rows are requested in ascending order, as compressed strips can only be decoded forwards.
      if (TIFFReadScanline(tif, direct ? at : line.data(), first + r, 0) < 0)
        file_.fail(QStringLiteral("Row %1 of the TIFF cannot be read.").arg(first + r), __LINE__);
      if (!direct) std::memcpy(at, line.data(), rowBytes_);
    }
    deliver(out, first, rows, stored.data());
  }
}

// Rebuilds interleaved rows from planes stored one after another. For each strip position it reads
// that strip of every plane and spreads the samples into stored, so only one strip height is held
// in memory.
void TiffDecoder::separateStrips(OrientingSink& out) {
  TIFF* tif = file_.get();
  const int spp = info_.samplesPerPixel, bytes = info_.bitsPerSample / 8;
  std::uint32_t rps = info_.height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
  rps = std::clamp<std::uint32_t>(rps, 1, info_.height);
  const std::uint32_t perPlane = (info_.height + rps - 1) / rps;
  if (TIFFNumberOfStrips(tif) < std::uint64_t(perPlane) * spp)
    file_.fail(QStringLiteral("The TIFF has fewer strips than its planes need."), __LINE__);
  // Checked before the buffers are allocated, since a single strip may span the whole picture.
  if (std::uint64_t(rps) * rowBytes_ > kMaxStripBytes)
    refuse(QStringLiteral("The TIFF's strips of separate planes are too large to be read."), __LINE__);
  const std::size_t planeRow = std::size_t(info_.width) * bytes;
  std::vector<std::uint8_t> plane(std::size_t(rps) * planeRow), stored(std::size_t(rps) * rowBytes_);
  for (std::uint32_t s = 0; s < perPlane; ++s) {
    const std::uint32_t first = s * rps, rows = std::min(rps, info_.height - first);
    // Only the rows present are asked for, so a short last strip does not count as a failed read.
    const tmsize_t want = tmsize_t(rows * planeRow);
    for (int k = 0; k < spp; ++k) {
      // Strips are numbered plane by plane: with 4 strips a plane, strip 1 of plane 2 is number 2
      // * 4 + 1 = 9.
      if (TIFFReadEncodedStrip(tif, std::uint32_t(k) * perPlane + s, plane.data(), want) < want)
        file_.fail(QStringLiteral("Strip %1 of plane %2 of the TIFF cannot be read.").arg(s).arg(k), __LINE__);
      for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* src = plane.data() + r * planeRow;
        // Plane k fills sample k of each pixel: in 8-bit RGB, pixel 5 of plane 1 lands at byte 5 *
        // 3 + 1 = 16 of its row.
        std::uint8_t* dst = stored.data() + r * rowBytes_ + std::size_t(k) * bytes;
        for (std::uint32_t i = 0; i < info_.width; ++i)
          std::memcpy(dst + std::size_t(i) * spp * bytes, src + i * bytes, bytes);
      }
    }
    deliver(out, first, rows, stored.data());
  }
}

// Gathers one row of tiles into full picture rows before delivering them, as the sink takes whole
// rows. Interleaved tiles are copied row by row, separate planes sample by sample.
void TiffDecoder::tiles(OrientingSink& out) {
  TIFF* tif = file_.get();
  std::uint32_t tw = 0, th = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
  const bool separate = info_.planar == PLANARCONFIG_SEPARATE && info_.samplesPerPixel > 1;
  const int spp = info_.samplesPerPixel, bytes = info_.bitsPerSample / 8;
  // A tile of one plane holds a single sample per pixel, an interleaved one all of them.
  const std::uint64_t tileRow = separate ? std::uint64_t(tw) * bytes : storedRowBytes(samples_, tw);
  const std::uint64_t tileSize = TIFFTileSize64(tif);
  // A width divisible by 8 makes each tile begin on a whole byte even with 1-bit pixels. The size
  // comparison keeps the row copies inside the tile, and the limits come before the buffers are
  // allocated.
  if (tw == 0 || th == 0 || tw % 8 != 0 || tileSize < tileRow * th || tileSize > kMaxStripBytes ||
      std::uint64_t(th) * rowBytes_ > kMaxStripBytes)
    file_.fail(QStringLiteral("The TIFF's tiles do not fit its samples."), __LINE__);
  std::vector<std::uint8_t> tile(tileSize), stored(std::size_t(th) * rowBytes_);
  for (std::uint32_t y = 0; y < info_.height; y += th) {
    const std::uint32_t rows = std::min(th, info_.height - y);
    for (std::uint32_t x = 0; x < info_.width; x += tw) {
      // Tiles at the right and bottom edges are stored full size with padding. With a width of 100
      // and tiles of 64, the second column contributes 36 pixels.
      const std::uint32_t columns = std::min(tw, info_.width - x);
      for (int k = 0; k < (separate ? spp : 1); ++k) {
        // The whole tile is required, even at an edge, so that no bytes of the previous tile can
        // remain in the buffer.
        if (TIFFReadTile(tif, tile.data(), x, y, 0, std::uint16_t(k)) < tmsize_t(tileSize))
          file_.fail(QStringLiteral("The tile at %1, %2 of the TIFF cannot be read.").arg(x).arg(y), __LINE__);
        for (std::uint32_t r = 0; r < rows; ++r) {
          const std::uint8_t* src = tile.data() + r * tileRow;
          std::uint8_t* row = stored.data() + r * rowBytes_;
          if (!separate) {
            // Exact because x is a multiple of 8: at x = 64 with one 4-bit sample the tile starts
            // at byte 32.
            const std::uint64_t at = std::uint64_t(x) * spp * info_.bitsPerSample / 8;
            std::memcpy(row + at, src, storedRowBytes(samples_, columns));
            continue;
          }
          for (std::uint32_t i = 0; i < columns; ++i)
            std::memcpy(row + (std::size_t(x + i) * spp + k) * bytes, src + std::size_t(i) * bytes, bytes);
        }
      }
    }
    deliver(out, y, rows, stored.data());
  }
}

}  // namespace veyra::import
