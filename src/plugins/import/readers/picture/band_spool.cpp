#include "band_spool.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/catching.h"
#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import {
namespace {

[[noreturn]] void scratchFailure(const char* what, int line) {
  throw CVeyraException(
      err::ScratchFile, VEYRA_SOURCE_FILE, line,
      QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno))));
}

// A block of turned columns: this many bytes of each row (a run of cache lines that a thread
// of the turn reads at once), and at most this many bytes in all.
constexpr std::size_t kBlockRowBytes = 1024;
constexpr std::uint64_t kBlockBytes = std::uint64_t(16) << 20;
constexpr std::uint32_t kLeastTurnEights = 16;                      // rows a thread's share of a turn, in eights
constexpr std::uint32_t kTurnRows = 64;                             // rows turned at a time, their bytes held in cache
constexpr unsigned kWholePixel = ~0u;                               // a block of whole pixels, not of one byte of each
constexpr std::uint64_t kRowWindowBytes = std::uint64_t(64) << 20;  // rows mapped at a time

// Rows [first, end) of a band of `height` rows: the share of one thread of a turn.
struct RowRange {
  std::uint32_t first, end;
};

// Columns of a row-major band (stride bytes a row) as design lines: column k, pixel i = row
// height - 1 - i, in tiles of rows so that what is read stays in cache while it is written.
// Only the rows of `rows` are turned (into their places of the lines).
template <unsigned Bytes>
void turnColumns(const std::uint8_t* band, std::size_t stride, std::uint32_t height, std::uint32_t columns,
                 std::uint8_t* out, RowRange rows) {
  const std::size_t columnBytes = std::size_t(height) * Bytes;
  for (std::uint32_t r0 = rows.first; r0 < rows.end; r0 += kTurnRows) {
    const std::uint32_t r1 = std::min(rows.end, r0 + kTurnRows);
    for (std::uint32_t k = 0; k < columns; ++k) {
      const std::uint8_t* src = band + std::size_t(k) * Bytes;
      std::uint8_t* dst = out + k * columnBytes + std::size_t(height - 1) * Bytes;
      for (std::uint32_t r = r0; r < r1; ++r) std::memcpy(dst - std::size_t(r) * Bytes, src + r * stride, Bytes);
    }
  }
}

// rows[j] byte c becomes columns[c] byte j.
inline void transposeBytes8(const std::uint64_t rows[8], std::uint64_t columns[8]) {
#if defined(__SSE2__)
  __m128i r[8];
  for (int j = 0; j < 8; ++j) r[j] = _mm_cvtsi64_si128(static_cast<long long>(rows[j]));
  const __m128i t0 = _mm_unpacklo_epi8(r[0], r[1]), t1 = _mm_unpacklo_epi8(r[2], r[3]);
  const __m128i t2 = _mm_unpacklo_epi8(r[4], r[5]), t3 = _mm_unpacklo_epi8(r[6], r[7]);
  const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
  const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + 0), _mm_unpacklo_epi32(u0, u2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + 2), _mm_unpackhi_epi32(u0, u2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + 4), _mm_unpacklo_epi32(u1, u3));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + 6), _mm_unpackhi_epi32(u1, u3));
#else
  for (int c = 0; c < 8; ++c) {
    columns[c] = 0;
    for (int j = 0; j < 8; ++j) columns[c] |= (rows[j] >> (8 * c) & 0xFF) << (8 * j);
  }
#endif
}

// Sample `sample` of eight consecutive pixels of a row as one word, the first pixel's lowest:
// one-byte pixels as they lie, four-byte pixels picked out of two registers.
inline std::uint64_t rowSamples8(const std::uint8_t* pixels, unsigned pixelBytes, unsigned sample) {
  std::uint64_t v;
#if defined(__SSE2__)
  if (pixelBytes == 4) {
    const __m128i shift = _mm_cvtsi32_si128(int(8 * sample)), low = _mm_set1_epi32(0xFF);
    const __m128i a =
        _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)), shift), low);
    const __m128i b =
        _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16)), shift), low);
    const __m128i words = _mm_packs_epi32(a, b);  // the values fit: no saturation
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(words, words)));
  }
#endif
  (void)pixelBytes, (void)sample;
  std::memcpy(&v, pixels, 8);
  return v;
}

// Whether rowSamples8 picks the samples of this pixel size.
constexpr bool samplesInWords(unsigned pixelBytes) {
#if defined(__SSE2__)
  return pixelBytes == 1 || pixelBytes == 4;
#else
  return pixelBytes == 1;
#endif
}

// As turnColumns, of one byte (`sample`) of each pixel into one-byte design lines. One-byte
// and four-byte pixels are turned in blocks of 8 x 8 samples in registers (the edges byte by
// byte); the samples of other pixel sizes one by one.
// A range of rows starts at a multiple of eight (its blocks stay whole); the last block row
// and the edges go byte by byte.
void turnSampleColumns(const std::uint8_t* band, std::size_t stride, unsigned pixelBytes, unsigned sample,
                       std::uint32_t height, std::uint32_t columns, std::uint8_t* out, RowRange rows) {
  const bool words = samplesInWords(pixelBytes);
  const std::uint32_t rows8 = words ? std::min(rows.end, height / 8 * 8) : rows.first;
  const std::uint32_t columns8 = words ? columns / 8 * 8 : 0;
  std::uint64_t rowWords[8], columnWords[8];
  for (std::uint32_t r0 = rows.first; r0 < rows8; r0 += kTurnRows) {
    const std::uint32_t r1 = std::min(rows8, r0 + kTurnRows);
    for (std::uint32_t k = 0; k < columns8; k += 8) {
      const std::uint8_t* src = band + std::size_t(k) * pixelBytes;
      for (std::uint32_t r = r0; r < r1; r += 8) {
        for (unsigned j = 0; j < 8; ++j)
          rowWords[j] = rowSamples8(src + std::size_t(r + j) * stride, pixelBytes, sample);
        transposeBytes8(rowWords, columnWords);
        // Design lines run bottom row first: row r+7 lands lowest.
        const std::size_t at = std::size_t(height - 1 - (r + 7));
        for (unsigned c = 0; c < 8; ++c) {
          const std::uint64_t v = __builtin_bswap64(columnWords[c]);
          std::memcpy(out + std::size_t(k + c) * height + at, &v, 8);
        }
      }
    }
  }
  // The edges (everything, for other pixel sizes) in tiles of rows, as turnColumns.
  const auto bytewise = [&](std::uint32_t fromColumn, std::uint32_t toColumn, std::uint32_t fromRow) {
    for (std::uint32_t r0 = fromRow; r0 < rows.end; r0 += kTurnRows) {
      const std::uint32_t r1 = std::min(rows.end, r0 + kTurnRows);
      for (std::uint32_t k = fromColumn; k < toColumn; ++k) {
        const std::uint8_t* src = band + std::size_t(k) * pixelBytes + sample;
        std::uint8_t* dst = out + std::size_t(k) * height + (height - 1);
        for (std::uint32_t r = r0; r < r1; ++r) dst[-std::ptrdiff_t(r)] = src[r * stride];
      }
    }
  };
  bytewise(0, columns8, std::max(rows8, rows.first));  // the last rows of the columns turned in blocks
  bytewise(columns8, columns, rows.first);
}

// turnColumns of four-byte pixels: blocks of 4 x 4 pixels are turned in registers, the
// edges pixel by pixel.
void turnWordColumns(const std::uint8_t* band, std::size_t stride, std::uint32_t height, std::uint32_t columns,
                     std::uint8_t* out, RowRange rows) {
#if defined(__SSE2__)
  const std::uint32_t rows4 = std::max(rows.first, std::min(rows.end, height / 4 * 4)), columns4 = columns / 4 * 4;
  const std::size_t columnBytes = std::size_t(height) * 4;
  for (std::uint32_t r0 = rows.first; r0 < rows4; r0 += kTurnRows) {
    const std::uint32_t r1 = std::min(rows4, r0 + kTurnRows);
    for (std::uint32_t k = 0; k < columns4; k += 4) {
      const std::uint8_t* src = band + std::size_t(k) * 4;
      std::uint8_t* dst = out + k * columnBytes;
      for (std::uint32_t r = r0; r < r1; r += 4) {
        const auto row = [&](std::uint32_t j) {
          return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + std::size_t(r + j) * stride));
        };
        const __m128i a = row(0), b = row(1), c = row(2), d = row(3);
        const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
        const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
        const __m128i turned[4] = {_mm_unpacklo_epi64(ab0, cd0), _mm_unpackhi_epi64(ab0, cd0),
                                   _mm_unpacklo_epi64(ab1, cd1), _mm_unpackhi_epi64(ab1, cd1)};
        // Design lines run bottom row first: row r+3 lands lowest.
        const std::size_t at = std::size_t(height - 1 - (r + 3)) * 4;
        for (unsigned q = 0; q < 4; ++q)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + q * columnBytes + at), _mm_shuffle_epi32(turned[q], 0x1B));
      }
    }
  }
  const auto pixelwise = [&](std::uint32_t fromColumn, std::uint32_t toColumn, std::uint32_t fromRow) {
    for (std::uint32_t k = fromColumn; k < toColumn; ++k)
      for (std::uint32_t r = fromRow; r < rows.end; ++r)
        std::memcpy(out + k * columnBytes + std::size_t(height - 1 - r) * 4, band + r * stride + std::size_t(k) * 4, 4);
  };
  pixelwise(0, columns4, rows4);
  pixelwise(columns4, columns, rows.first);
#else
  turnColumns<4>(band, stride, height, columns, out, rows);
#endif
}

void turnColumnsOf(unsigned bytes, const std::uint8_t* band, std::size_t stride, std::uint32_t height,
                   std::uint32_t columns, std::uint8_t* out, RowRange rows) {
  switch (bytes) {
    case 1: return turnSampleColumns(band, stride, 1, 0, height, columns, out, rows);
    case 2: return turnColumns<2>(band, stride, height, columns, out, rows);
    case 3: return turnColumns<3>(band, stride, height, columns, out, rows);
    case 4: return turnWordColumns(band, stride, height, columns, out, rows);
    default:
      for (std::uint32_t k = 0; k < columns; ++k)
        for (std::uint32_t r = rows.first; r < rows.end; ++r)
          std::memcpy(out + (std::size_t(k) * height + height - 1 - r) * bytes, band + r * stride + k * bytes, bytes);
  }
}

int openScratch(const QString& folder) {
  const QByteArray dir = QFile::encodeName(folder.isEmpty() ? QDir::tempPath() : folder);
  int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  QByteArray name = dir + "/veyra-spool-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.constData());
  return fd;
}

}  // namespace

ColumnBandSpool::ColumnBandSpool(std::uint32_t width, std::uint32_t height, unsigned pixelBytes,
                                 std::uint32_t bandColumns, std::uint64_t memoryBytes, const QString& folder)
    : width_(width),
      height_(height),
      bpp_(pixelBytes),
      bandColumns_(std::clamp<std::uint32_t>(bandColumns, 1, std::max<std::uint32_t>(width, 1))) {
  if (totalBytes() <= memoryBytes) {  // the one band, filled as the decoder goes
    bandColumns_ = std::max<std::uint32_t>(width, 1);
    band_.setSize(totalBytes());
    loaded_ = 0;
    return;
  }
  fd_ = openScratch(folder);
  if (fd_ < 0) scratchFailure("The scratch file of the import cannot be made", __LINE__);
}

ColumnBandSpool::~ColumnBandSpool() {
  // The helpers may be reading the mapping. A block nobody will take: its failure is only logged.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A band of the import failed after it was given up"),
                    [&] { awaitNext(); });
  unmapBand();
  if (fd_ >= 0) ::close(fd_);
}

void ColumnBandSpool::unmapBand() {
  awaitNext();  // a block turned ahead reads the mapping
  nextCount_ = 0;
  if (mapping_) ::munmap(mapping_, mappingLength_);
  mapping_ = nullptr;
  mappingLength_ = 0;
  mappedBand_ = {};
  loaded_ = -1;
  rowsMapped_ = 0;
}

// The file must hold the whole band: a mapping past its end would fault where a read fails.
std::span<const std::uint8_t> ColumnBandSpool::mapBand(std::uint64_t offset, std::size_t size) {
  unmapBand();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) scratchFailure("The scratch file of the import cannot be read", __LINE__);
  if (std::uint64_t(st.st_size) < offset || std::uint64_t(st.st_size) - offset < size) {
    errno = ENODATA;
    scratchFailure("The scratch file of the import cannot be read", __LINE__);
  }
  const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
  const std::uint64_t start = offset / page * page, lead = offset - start;
  void* p = ::mmap(nullptr, std::size_t(lead + size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, off_t(start));
  if (p == MAP_FAILED) scratchFailure("The scratch file of the import cannot be read", __LINE__);
  mapping_ = p;
  mappingLength_ = std::size_t(lead + size);
  mappedBand_ = {static_cast<const std::uint8_t*>(p) + lead, size};
  return mappedBand_;
}

std::uint32_t ColumnBandSpool::columnsFor(std::uint64_t budgetBytes, std::uint32_t width, std::uint32_t height,
                                          unsigned pixelBytes) {
  const std::uint64_t column = std::max<std::uint64_t>(1, std::uint64_t(height) * pixelBytes);
  return static_cast<std::uint32_t>(
      std::clamp<std::uint64_t>(budgetBytes / column, 1, std::max<std::uint32_t>(width, 1)));
}

std::uint32_t ColumnBandSpool::columnsPerRect() const {
  if (!inMemory()) return bandColumns_;
  return std::clamp<std::uint32_t>(std::uint32_t(kBlockRowBytes / std::max(bpp_, 1u)), 1, bandColumns_);
}

std::uint32_t ColumnBandSpool::columnsOf(std::uint32_t band) const {
  const std::uint32_t first = bandFirst(band);
  return first >= width_ ? 0 : std::min(bandColumns_, width_ - first);
}

std::uint64_t ColumnBandSpool::bandOffset(std::uint32_t band) const {
  return std::uint64_t(band) * bandColumns_ * height_ * bpp_;
}

void ColumnBandSpool::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  if (inMemory()) {
    if (offset > band_.size() || size > band_.size() - offset)
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Decoded pixels lie outside the picture."));
    std::memcpy(band_.data() + offset, data, size);
    written_ += size;
    return;
  }
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) scratchFailure("The scratch file of the import cannot be written", __LINE__);
    data += n, size -= std::size_t(n), offset += std::uint64_t(n), written_ += std::uint64_t(n);
  }
}

void ColumnBandSpool::readAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
  if (inMemory()) {
    if (offset > band_.size() || size > band_.size() - offset)
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The row lies outside the picture."));
    std::memcpy(data, band_.data() + offset, size);
    return;
  }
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
  for (std::uint32_t b = bandOf(column); rows > 0 && columns > 0 && b <= bandOf(column + columns - 1); ++b) {
    const std::uint32_t bf = bandFirst(b), bc = columnsOf(b);
    const std::uint32_t from = std::max(column, bf), to = std::min(column + columns, bf + bc);
    const std::size_t bandStride = std::size_t(bc) * bpp_, part = std::size_t(to - from) * bpp_;
    const std::uint8_t* src = pixels.data() + std::size_t(from - column) * bpp_;
    const std::uint64_t at = bandOffset(b) + std::uint64_t(row) * bandStride + std::uint64_t(from - bf) * bpp_;
    if (part != bandStride) {  // part of the band's width: row by row
      for (std::uint32_t r = 0; r < rows; ++r) writeAt(at + std::uint64_t(r) * bandStride, src + r * srcStride, part);
      continue;
    }
    if (srcStride == bandStride) {
      writeAt(at, src, bandStride * rows);
      continue;
    }
    writeRowsAt(at, src, srcStride, part, rows);
  }
}

// Rows of `part` bytes, srcStride apart, one after another from offset: a file gathers them
// itself (pwritev) instead of their being copied into one buffer first.
void ColumnBandSpool::writeRowsAt(std::uint64_t offset, const std::uint8_t* src, std::size_t srcStride,
                                  std::size_t part, std::uint32_t rows) {
  if (inMemory()) {
    for (std::uint32_t r = 0; r < rows; ++r) writeAt(offset + std::uint64_t(r) * part, src + r * srcStride, part);
    return;
  }
  constexpr unsigned kRowsPerCall = 512;  // within every system's IOV_MAX
  std::array<iovec, kRowsPerCall> iov;
  for (std::uint32_t r = 0; r < rows;) {
    const unsigned n = std::min<std::uint32_t>(kRowsPerCall, rows - r);
    for (unsigned i = 0; i < n; ++i) iov[i] = {const_cast<std::uint8_t*>(src + std::size_t(r + i) * srcStride), part};
    std::uint64_t at = offset + std::uint64_t(r) * part;
    unsigned first = 0;
    while (first < n) {
      const ssize_t w = ::pwritev(fd_, iov.data() + first, int(n - first), static_cast<off_t>(at));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) scratchFailure("The scratch file of the import cannot be written", __LINE__);
      written_ += std::uint64_t(w), at += std::uint64_t(w);
      // A short write goes on where it stopped, inside a row if need be.
      for (std::size_t left = std::size_t(w); left > 0 && first < n;) {
        if (left >= iov[first].iov_len) {
          left -= iov[first++].iov_len;
        } else {
          iov[first].iov_base = static_cast<std::uint8_t*>(iov[first].iov_base) + left;
          iov[first].iov_len -= left;
          left = 0;
        }
      }
    }
    r += n;
  }
}

std::span<const std::uint8_t> ColumnBandSpool::readBand(std::uint32_t band) {
  const std::size_t size = std::size_t(columnsOf(band)) * height_ * bpp_;
  if (size == 0) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The column lies outside the picture."));
  if (inMemory()) return band_.span();  // the one band, filled by the decoder
  if (loaded_ != std::int64_t(band)) {
    loaded_ = -1;
    mapBand(bandOffset(band), size);
    loaded_ = band;
  }
  return mappedBand_;
}

std::span<const std::uint8_t> ColumnBandSpool::designColumn(std::uint32_t column) {
  return designColumnSample(column, kWholePixel);
}

void ColumnBandSpool::turnOnHelpers(unsigned helpers) {
  turnHelpers_ = helpers ? std::make_unique<ChunkWorkers>(helpers) : nullptr;
}

// Count columns from `at` into `out`. With helpers each thread turns all the columns of rows
// of its own (cut at multiples of eight, so the register blocks stay whole): a thread reads
// the block's bytes of each of its rows at once, where cutting by columns had every thread
// touch every row, a page apart in a band. The turned block is the same. Unless `wait`, the
// helpers alone turn it and the call returns at once: the block is done after awaitNext.
void ColumnBandSpool::turnBlock(std::uint8_t* out, const std::uint8_t* at, std::size_t stride, unsigned sample,
                                std::uint32_t count, bool wait) {
  const bool whole = sample == kWholePixel;
  const unsigned bpp = bpp_;
  const std::uint32_t height = height_;
  const auto turn = [=](RowRange rows) {
    if (whole)
      turnColumnsOf(bpp, at, stride, height, count, out, rows);
    else
      turnSampleColumns(at, stride, bpp, sample, height, count, out, rows);
  };
  const std::uint32_t eights = height / 8;
  const unsigned threads = turnHelpers_ ? turnHelpers_->helpers() + (wait ? 1 : 0) : 1;
  const unsigned parts = std::min<unsigned>(threads, eights / kLeastTurnEights);
  if (parts <= 1) return turn({0, height});
  turnHelpers_->start(parts, [=](unsigned, unsigned index) {
    const auto [a, b] = partRange(eights, parts, index);
    turn({std::uint32_t(a * 8), index + 1 == parts ? height : std::uint32_t(b * 8)});
  });
  if (wait) turnHelpers_->finish();
}

void ColumnBandSpool::awaitNext() {
  if (!nextTurning_) return;
  nextTurning_ = false;
  try {
    turnHelpers_->finish();
  } catch (...) {
    nextCount_ = 0;
    throw;
  }
}

// While the reader takes the columns of this block, the helpers turn the block after it in
// the same band (the band stays mapped until then).
void ColumnBandSpool::turnNextBlock(const std::uint8_t* band, std::uint32_t per) {
  nextCount_ = 0;
  if (!turnHelpers_ || turnHelpers_->helpers() == 0) return;
  const std::uint32_t b = bandOf(blockFirst_), first = bandFirst(b), columns = columnsOf(b);
  const std::uint32_t from = blockFirst_ + blockCount_;
  if (from >= first + columns) return;
  const std::uint32_t count = std::min(per, first + columns - from);
  const std::size_t columnBytes = std::size_t(height_) * (blockSample_ == kWholePixel ? bpp_ : 1);
  BandMemory& next = turned_[1 - current_];
  next.setSize(std::uint64_t(count) * columnBytes);
  nextFirst_ = from, nextCount_ = count;
  nextTurning_ = true;
  turnBlock(next.data(), band + std::size_t(from - first) * bpp_, std::size_t(columns) * bpp_, blockSample_, count,
            false);
}

std::span<const std::uint8_t> ColumnBandSpool::designColumnSample(std::uint32_t column, unsigned sample) {
  const bool whole = sample == kWholePixel;
  if (!whole && sample >= bpp_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The pixels hold no such sample."));
  const unsigned bytes = whole ? bpp_ : 1;  // of a pixel of the design line
  const std::size_t columnBytes = std::size_t(height_) * bytes;
  if (column >= width_ || columnBytes == 0)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The column lies outside the picture."));
  const auto holds = [&](std::uint32_t first, std::uint32_t count) {
    return count != 0 && blockSample_ == sample && column >= first && column - first < count;
  };
  if (!holds(blockFirst_, blockCount_)) {
    awaitNext();
    const bool turnedAhead = holds(nextFirst_, nextCount_);
    blockCount_ = 0;
    const std::uint32_t band = bandOf(column), first = bandFirst(band), columns = columnsOf(band);
    const std::uint32_t per = std::uint32_t(std::clamp<std::uint64_t>(
        std::min<std::uint64_t>(kBlockRowBytes / bytes, kBlockBytes / columnBytes), 1, columns));
    if (turnedAhead) {
      current_ = 1 - current_;
      blockFirst_ = nextFirst_, blockCount_ = nextCount_;
    } else {
      nextCount_ = 0;
      const std::span<const std::uint8_t> held = readBand(band);
      const std::uint32_t from = first + (column - first) / per * per;
      const std::uint32_t count = std::min(per, first + columns - from);
      turned_[current_].setSize(std::uint64_t(count) * columnBytes);
      turnBlock(turned_[current_].data(), held.data() + std::size_t(from - first) * bpp_, std::size_t(columns) * bpp_,
                sample, count, true);
      blockFirst_ = from, blockCount_ = count, blockSample_ = sample;
    }
    turnNextBlock(readBand(band).data(), per);
  }
  return {turned_[current_].data() + std::size_t(column - blockFirst_) * columnBytes, columnBytes};
}

// Rows of a scratch file are read where the page cache holds them: a window of rows is
// mapped at a time, as bands are.
std::span<const std::uint8_t> ColumnBandSpool::row(std::uint32_t row) {
  const std::size_t size = std::size_t(width_) * bpp_;
  if (inMemory() && row < height_) return band_.span().subspan(row * size, size);
  if (bandColumns_ < width_ || row >= height_ || size == 0)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The row lies outside the picture."));
  if (row < rowsFirst_ || row - rowsFirst_ >= rowsMapped_) {
    const std::uint32_t first = row / rowsPerWindow() * rowsPerWindow(), count = rowWindowEnd(row) - first;
    mapBand(std::uint64_t(first) * size, std::size_t(count) * size);
    rowsFirst_ = first, rowsMapped_ = count;
  }
  return mappedBand_.subspan(std::size_t(row - rowsFirst_) * size, size);
}

std::uint32_t ColumnBandSpool::rowsPerWindow() const {
  const std::uint64_t size = std::max<std::uint64_t>(std::uint64_t(width_) * bpp_, 1);
  return std::uint32_t(std::clamp<std::uint64_t>(kRowWindowBytes / size, 1, std::max<std::uint32_t>(height_, 1)));
}

std::uint32_t ColumnBandSpool::rowWindowEnd(std::uint32_t row) const {
  const std::uint32_t per = rowsPerWindow(), first = std::min(row, height_) / per * per;
  return first + std::min(per, height_ - first);
}

void ColumnBandSpool::readRow(std::uint32_t row, std::span<std::uint8_t> out) {
  const std::size_t size = std::size_t(width_) * bpp_;
  if (bandColumns_ < width_ || row >= height_ || out.size() < size)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The row lies outside the picture."));
  readAt(std::uint64_t(row) * size, out.data(), size);
}

}  // namespace veyra::import
