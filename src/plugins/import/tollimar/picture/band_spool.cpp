/*
 * Keeps a decoded picture in a nameless scratch file cut into vertical bands, each band stored row
 * by row, so a run of whole columns comes back with one read. rect splits incoming rectangles over
 * the bands they touch and writes each piece at its final offset, so rectangles may arrive in any
 * order. readBand loads one band into memory and keeps it until another is asked for. rect does
 * not touch that copy, so a band's pixels must be written before the band is read.
 */
#include "band_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "framework/veyra_exception.h"
#include "plugins/import/tollimar/error_numbers.h"

namespace veyra::import {
namespace {

[[noreturn]] void scratchFailure(const char* what, int line) {
  throw CVeyraException(
      err::ScratchFile, VEYRA_SOURCE_FILE, line,
      QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))));
}

int openScratch(const QString& folder) {
  const QByteArray dir = QFile::encodeName(folder.isEmpty() ? QDir::tempPath() : folder);
  // An unnamed file has no directory entry, so its space is given back when the descriptor closes,
  // even if the process dies.
  int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  QByteArray name = dir + "/veyra-spool-XXXXXX";
  // mkostemp replaces the X's in place, which is why the name is a writable buffer.
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.constData());
  return fd;
}

}  // namespace

// The band width is held between 1 and the picture width. The inner max keeps the upper bound at 1
// for a width of 0, since clamp needs ordered bounds.
ColumnBandSpool::ColumnBandSpool(std::uint32_t width, std::uint32_t height, unsigned pixelBytes,
                                 std::uint32_t bandColumns, const QString& folder)
    : width_(width),
      height_(height),
      bpp_(pixelBytes),
      bandColumns_(std::clamp<std::uint32_t>(bandColumns, 1, std::max<std::uint32_t>(width, 1))) {
  fd_ = openScratch(folder);
  if (fd_ < 0) scratchFailure("The scratch file of the import cannot be made", __LINE__);
}

ColumnBandSpool::~ColumnBandSpool() {
  if (fd_ >= 0) ::close(fd_);
}

// Divides the budget by the bytes of one column: 67108864 bytes at height 4000 and 3 bytes a pixel
// give 67108864 / 12000 = 5592 columns. One column is granted even when it exceeds the budget.
std::uint32_t ColumnBandSpool::columnsFor(std::uint64_t budgetBytes, std::uint32_t width, std::uint32_t height,
                                          unsigned pixelBytes) {
  const std::uint64_t column = std::max<std::uint64_t>(1, std::uint64_t(height) * pixelBytes);
  return static_cast<std::uint32_t>(
      std::clamp<std::uint64_t>(budgetBytes / column, 1, std::max<std::uint32_t>(width, 1)));
}

// The last band may be narrower: with width 11 and bands of 3, the band starting at column 9 has 2
// columns. A band past the width has 0, which readBand refuses.
std::uint32_t ColumnBandSpool::columnsOf(std::uint32_t band) const {
  const std::uint32_t first = bandFirst(band);
  return first >= width_ ? 0 : std::min(bandColumns_, width_ - first);
}

// Only the last band can be narrow, so the bands before any band are full and a product is enough.
// With 3 columns, 7 rows and 3 bytes, band 2 starts at 2 * 63 = 126.
std::uint64_t ColumnBandSpool::bandOffset(std::uint32_t band) const {
  return std::uint64_t(band) * bandColumns_ * height_ * bpp_;
}

void ColumnBandSpool::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // A write may take only part of the data, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    const ssize_t n = ::pwrite(fd_, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) scratchFailure("The scratch file of the import cannot be written", __LINE__);
    data += n, size -= std::size_t(n), offset += std::uint64_t(n), written_ += std::uint64_t(n);
  }
}

void ColumnBandSpool::readAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::pread(fd_, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) scratchFailure("The scratch file of the import cannot be read", __LINE__);
    data += n, size -= std::size_t(n), offset += std::uint64_t(n);
  }
}

void ColumnBandSpool::rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
                           std::span<const std::uint8_t> pixels) {
  if (std::uint64_t(row) + rows > height_ || std::uint64_t(column) + columns > width_ ||
      pixels.size() < std::uint64_t(rows) * columns * bpp_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Decoded pixels lie outside the picture."));
  const std::size_t srcStride = std::size_t(columns) * bpp_;
  // The tests for zero come first, because column + columns - 1 would wrap for an empty rectangle
  // at column 0.
  for (std::uint32_t b = bandOf(column); rows > 0 && columns > 0 && b <= bandOf(column + columns - 1); ++b) {
    const std::uint32_t bf = bandFirst(b), bc = columnsOf(b);
    const std::uint32_t from = std::max(column, bf), to = std::min(column + columns, bf + bc);
    const std::size_t bandStride = std::size_t(bc) * bpp_, part = std::size_t(to - from) * bpp_;
    const std::uint8_t* src = pixels.data() + std::size_t(from - column) * bpp_;
    // Band start, then rows within the band, then columns within the row. With bands of 3 columns,
    // 7 rows and 3 bytes, row 4, column 7 lies at 126 + 4 * 9 + 1 * 3 = 165.
    const std::uint64_t at = bandOffset(b) + std::uint64_t(row) * bandStride + std::uint64_t(from - bf) * bpp_;
    if (part != bandStride) {  // part of the band's width: row by row
      for (std::uint32_t r = 0; r < rows; ++r) writeAt(at + std::uint64_t(r) * bandStride, src + r * srcStride, part);
      continue;
    }
    if (srcStride == bandStride) {
      writeAt(at, src, bandStride * rows);
      continue;
    }
    // The piece fills the band's width but its source rows are further apart, so they are packed
    // together first and go out in one write instead of one per row.
    staging_.resize(bandStride * rows);
    for (std::uint32_t r = 0; r < rows; ++r) std::memcpy(staging_.data() + r * bandStride, src + r * srcStride, part);
    writeAt(at, staging_.data(), staging_.size());
  }
}

// The returned span points into the spool's own buffer and holds only until a different band is
// read.
std::span<const std::uint8_t> ColumnBandSpool::readBand(std::uint32_t band) {
  const std::size_t size = std::size_t(columnsOf(band)) * height_ * bpp_;
  if (size == 0) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The column lies outside the picture."));
  if (loaded_ != std::int64_t(band)) {
    // Cleared before the read, so a read that throws does not leave a half-filled buffer marked as
    // loaded.
    loaded_ = -1;
    band_.resize(size);
    readAt(bandOffset(band), band_.data(), size);
    loaded_ = band;
  }
  return {band_.data(), size};
}

// Works only when a single band spans the picture: only then are picture rows contiguous in the
// file, at row * width * bytes per pixel.
void ColumnBandSpool::readRow(std::uint32_t row, std::span<std::uint8_t> out) {
  const std::size_t size = std::size_t(width_) * bpp_;
  if (bandColumns_ < width_ || row >= height_ || out.size() < size)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The row lies outside the picture."));
  readAt(std::uint64_t(row) * size, out.data(), size);
}

}  // namespace veyra::import
