#pragma once
// A fuzz input as a file of this process that lives in memory: readers that take a file or a
// path see a real file (size, seek, open by name) and no disk is touched. Header only, as the
// fuzz targets link no test library.
#include <sys/mman.h>
#include <unistd.h>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace veyra::test {

class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("fuzz-input", 0)) {
    if (fd_ < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n <= 0) std::abort();
      done += std::size_t(n);
    }
    ::lseek(fd_, 0, SEEK_SET);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { ::close(fd_); }

  int fd() const { return fd_; }
  // A name that opens the same bytes afresh.
  QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

 private:
  int fd_;
};

}  // namespace veyra::test
