/*
 * Gathers rows in filling_ while the batch in encoding_ is compressed in the background. A full
 * batch makes launch() wait for the one before, write it, swap the two and start the workers
 * again. Only the calling thread touches the output TIFF; the workers read encoding_'s pixels and
 * fill its encoded slots. Callers take row(r), fill it and call rowDone(r) for rising r, then
 * finish(), without which the last strips are not written.
 */
#include "strip_encoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace veyra::print {

namespace {

// A batch of strips is at most this large, or one strip when a strip is larger.
constexpr std::size_t kBatchBytes = 32u << 20;
constexpr unsigned int kMostWorkers = 8;

// A file in memory for libtiff's client procedures.
struct Memory {
  std::vector<unsigned char> bytes;
  std::uint64_t at = 0;
};

Memory& memoryOf(thandle_t h) { return *static_cast<Memory*>(h); }

tmsize_t readMemory(thandle_t h, void* to, tmsize_t n) {
  Memory& m = memoryOf(h);
  if (n <= 0 || m.at >= m.bytes.size()) return 0;
  const std::size_t count = std::min<std::size_t>(std::size_t(n), m.bytes.size() - m.at);
  std::memcpy(to, m.bytes.data() + m.at, count);
  m.at += count;
  return tmsize_t(count);
}

tmsize_t writeMemory(thandle_t h, void* from, tmsize_t n) {
  Memory& m = memoryOf(h);
  if (n <= 0) return 0;
  // After a seek past the end the gap fills with zeros: 4 bytes held, at 10 and n 3 give 13 bytes,
  // 4 to 9 zero.
  if (m.at + std::uint64_t(n) > m.bytes.size()) m.bytes.resize(m.at + std::uint64_t(n));
  std::memcpy(m.bytes.data() + m.at, from, std::size_t(n));
  m.at += std::uint64_t(n);
  return n;
}

// Moves the position only, even past the end; the bytes grow at the next write.
toff_t seekMemory(thandle_t h, toff_t offset, int whence) {
  Memory& m = memoryOf(h);
  if (whence == SEEK_CUR)
    m.at += offset;
  else if (whence == SEEK_END)
    m.at = m.bytes.size() + offset;
  else
    m.at = offset;
  return m.at;
}

int closeMemory(thandle_t) { return 0; }
toff_t sizeOfMemory(thandle_t h) { return memoryOf(h).bytes.size(); }
// 0 tells libtiff that there is no mapping, so it uses the read procedure.
int mapMemory(thandle_t, void**, toff_t*) { return 0; }
void unmapMemory(thandle_t, void*, toff_t) {}

// hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
unsigned int workers() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers); }

}  // namespace

std::vector<unsigned char> EncodeStrip(const StripShape& shape, const unsigned char* pixels, uint32_t rows) {
  Memory m;
  TIFF* t = TIFFClientOpen("strip", "w", &m, readMemory, writeMemory, seekMemory, closeMemory, sizeOfMemory, mapMemory,
                           unmapMemory);
  if (!t) return {};
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, shape.width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, rows);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, shape.photometric);
  TIFFSetField(t, TIFFTAG_COMPRESSION, shape.compression);
  // As many rows a strip as the image has makes strip 0 the whole image, also for a page's shorter
  // last strip.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
  std::vector<unsigned char> strip;
  const tmsize_t size = tmsize_t(shape.rowBytes() * rows);
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  // The codec writes into its buffer: the caller's rows stay as they are.
  if (TIFFWriteEncodedStrip(t, 0, const_cast<unsigned char*>(pixels), size) == size &&
      TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets) == 1 && TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts) == 1 &&
      offsets && counts && offsets[0] + counts[0] <= m.bytes.size())
    strip.assign(m.bytes.begin() + std::ptrdiff_t(offsets[0]),
                 m.bytes.begin() + std::ptrdiff_t(offsets[0] + counts[0]));
  // Frees libtiff's handle while m still exists; offsets and counts are libtiff's own arrays, so
  // the strip is copied out before.
  TIFFCleanup(t);
  return strip;
}

StripWriter::StripWriter(TIFF* t, const StripShape& shape, std::function<void(const char*)> failed)
    : t_(t), shape_(shape), failed_(std::move(failed)) {
  const std::size_t stripBytes = std::max<std::size_t>(1, shape_.rowBytes() * shape_.rowsPerStrip);
  // 5000 pixels by 64 rows are 960000 bytes a strip, so 34 fit the batch; 8 workers cap that at
  // 32. The 1 above keeps a zero width from dividing by zero.
  stripsPerBatch_ = uint32_t(std::clamp<std::size_t>(kBatchBytes / stripBytes, 1, 4 * workers()));
  filling_.pixels.resize(stripBytes * stripsPerBatch_);
}

// wait() and not get(), which could throw out of the destructor.
StripWriter::~StripWriter() {
  // A failure on the way leaves the workers' batch to them until they end.
  if (running_.valid()) running_.wait();
}

// With firstStrip 32 and 64 rows a strip, row 2050 is row 2 of the buffer. The pointer holds until
// rowDone() for the batch's last row, which swaps the buffers.
unsigned char* StripWriter::row(uint32_t r) {
  return filling_.pixels.data() + std::size_t(r - filling_.firstStrip * shape_.rowsPerStrip) * shape_.rowBytes();
}

void StripWriter::rowDone(uint32_t r) {
  filledRows_ = r + 1;
  const uint64_t end = uint64_t(filling_.firstStrip + stripsPerBatch_) * shape_.rowsPerStrip;
  if (filledRows_ == end) launch();
}

// A page that ends exactly with a batch has been launched by rowDone() already and is only written
// here.
void StripWriter::finish() {
  if (filledRows_ > filling_.firstStrip * shape_.rowsPerStrip) launch();
  writeEncoded();
}

void StripWriter::launch() {
  // The file takes its strips in order: the batch before goes first.
  writeEncoded();
  const uint32_t rows = filledRows_ - filling_.firstStrip * shape_.rowsPerStrip;
  // Rounded up for the page's end: 52 rows left at 64 a strip make 1 strip.
  filling_.strips = (rows + shape_.rowsPerStrip - 1) / shape_.rowsPerStrip;
  std::swap(filling_, encoding_);
  filling_.firstStrip = encoding_.firstStrip + encoding_.strips;
  // The first swap brings in a batch without a buffer; later ones already have this size.
  filling_.pixels.resize(encoding_.pixels.size());
  encoding_.encoded.assign(encoding_.strips, {});
  running_ = std::async(std::launch::async, [this, rows] {
    std::atomic<uint32_t> next{0};
    const auto work = [&] {
      // The shared counter gives a strip to one thread only, and each strip has its own slot, so
      // no lock is needed.
      for (uint32_t s = next++; s < encoding_.strips; s = next++) {
        const uint32_t first = s * shape_.rowsPerStrip;
        const uint32_t count = std::min(shape_.rowsPerStrip, rows - first);
        // An exception leaving a helper thread would end the program.
        try {
          encoding_.encoded[s] =
              EncodeStrip(shape_, encoding_.pixels.data() + std::size_t(first) * shape_.rowBytes(), count);
        } catch (...) {
          encoding_.encoded[s].clear();  // told as a strip that could not be encoded
        }
      }
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because this thread works too: 8 workers and 3 strips start 2 helpers.
    for (unsigned int i = 1; i < std::min<unsigned int>(workers(), encoding_.strips); ++i) {
      try {
        helpers.emplace_back(work);
      } catch (...) {
        break;  // fewer helpers: the strips are all taken all the same
      }
    }
    work();
    // The helpers use next and work by reference, so they must end before this function does.
    for (std::thread& h : helpers) h.join();
  });
}

void StripWriter::writeEncoded() {
  if (!running_.valid()) return;
  // Waits for the workers and leaves running_ invalid, so a second call returns at once and writes
  // nothing twice.
  running_.get();
  for (uint32_t s = 0; s < encoding_.strips; ++s) {
    std::vector<unsigned char>& bytes = encoding_.encoded[s];
    if (bytes.empty()) failed_("A strip cannot be compressed.");
    if (TIFFWriteRawStrip(t_, encoding_.firstStrip + s, bytes.data(), tmsize_t(bytes.size())) < 0)
      failed_("A strip cannot be written.");
  }
  encoding_.strips = 0;
}

}  // namespace veyra::print
