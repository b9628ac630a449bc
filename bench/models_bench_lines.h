#pragma once
// What the model and design benchmarks share: the plain-file baselines (reading stored
// lines where they lie and expanding them with the line codec, writing bytes and syncing
// them), the content of a benchmark line and the peak resident memory of the process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/lines/line_codec.h"

namespace veyra::bench {

inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Peak resident memory in KiB since the last resetPeak().
inline long peakResidentKB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').front().toLong();
  return 0;
}
inline void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// One stored line of a file: where it lies and how to expand it.
struct StoredLine {
  std::uint64_t position = 0;
  std::uint64_t elements = 0;  // stored elements
  unsigned bytesPerPixel = 1;
  bool compressed = false;
  unsigned pixels = 0;  // expanded length
};

template <class T>
void expandInto(const char* stored, const StoredLine& l, std::vector<char>& out) {
  out.resize(std::size_t{l.pixels} * sizeof(T));
  if (l.compressed)
    UncompressLine<T>(reinterpret_cast<const T*>(stored), reinterpret_cast<T*>(out.data()), l.pixels,
                      static_cast<unsigned>(l.elements));
  else
    std::memcpy(out.data(), stored, out.size());
}

// The floor of reading lines: the file read in windows, each line expanded once from where
// it lies. Lines must be in file order; the bytes of each window are read once. The window
// stays in the processor's cache: a window of many megabytes faults in fresh pages on
// every read and made the floor slower than the models it measures.
inline double plainReadAndExpand(const QString& path, std::vector<StoredLine> lines) {
  std::sort(lines.begin(), lines.end(),
            [](const StoredLine& a, const StoredLine& b) { return a.position < b.position; });
  const double t0 = now();
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  constexpr std::uint64_t kWindow = 1u << 20;
  std::unique_ptr<char[]> window;
  std::uint64_t windowSize = 0;
  std::vector<char> expanded;
  std::uint64_t start = 0, filled = 0, sum = 0;
  for (const StoredLine& l : lines) {
    const std::uint64_t bytes = l.elements * l.bytesPerPixel;
    const bool inside = l.position >= start && l.position + bytes <= start + filled;
    const bool aligned = (l.position - start) % l.bytesPerPixel == 0;
    if (!inside || !aligned) {
      start = l.position;
      if (windowSize < std::max(kWindow, bytes)) {
        windowSize = std::max(kWindow, bytes);
        window.reset(new char[windowSize]);
      }
      const ssize_t n = ::pread(fd, window.get(), windowSize, static_cast<off_t>(start));
      filled = n > 0 ? static_cast<std::uint64_t>(n) : 0;
      if (filled < bytes) break;
    }
    const char* at = window.get() + (l.position - start);
    switch (l.bytesPerPixel) {
      case 1: expandInto<std::uint8_t>(at, l, expanded); break;
      case 2: expandInto<std::uint16_t>(at, l, expanded); break;
      default: expandInto<std::uint32_t>(at, l, expanded); break;
    }
    sum += static_cast<unsigned char>(expanded.back());
  }
  ::close(fd);
  benchmark::DoNotOptimize(sum);
  return now() - t0;
}

// The floor of a save: the same number of bytes written into a new file and synced.
inline double plainWriteSynced(const QString& path, std::uint64_t bytes) {
  std::vector<char> buf(1 << 20, 7);
  const double t0 = now();
  const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
  for (std::uint64_t done = 0; done < bytes; done += buf.size())
    if (::write(fd, buf.data(), std::min<std::uint64_t>(buf.size(), bytes - done)) < 0) break;
  ::fsync(fd);
  ::close(fd);
  return now() - t0;
}

// Reads a file once, untimed. The side measured first would otherwise pay the disk for the
// side after it whenever the file does not stand in the page cache (a design of many
// gigabytes after the writes of its creation): both now find as much of it cached as the
// machine holds.
inline void warmFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<char> buf(1 << 20);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf.data(), buf.size(), at);
    if (n <= 0) break;
    at += n;
  }
  ::close(fd);
}

// Gives a baseline's own file back to the page cache's free pages once it is measured: its
// gigabytes would otherwise push out the design the next measurement reads.
inline void dropFromCache(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

inline void syncFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Pixel y of benchmark line x of screen s: runs of a few pixels over most of the line and
// a noisy stretch at its end, so a compressed line holds runs and literals.
inline void benchLine(unsigned x, unsigned s, std::uint8_t* px, unsigned h) {
  const unsigned run = 6 + (x + s) % 7;
  const unsigned noisy = h - h / 5;
  for (unsigned y = 0; y < noisy; ++y) px[y] = static_cast<std::uint8_t>((y / run) * 37 + x + s * 11);
  std::uint32_t r = x * 2654435761u + s * 40503u + 1;
  for (unsigned y = noisy; y < h; ++y) {
    r = r * 1664525u + 1013904223u;
    px[y] = static_cast<std::uint8_t>(r >> 24);
  }
}

}  // namespace veyra::bench
