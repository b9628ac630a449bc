#pragma once
// Files in memory. The buffer comes from malloc; a buffer handed in by Attach grows (by
// realloc) only when a grow step is given, and Detach hands the buffer to the caller,
// who frees it with free().
#include <cstdlib>
#include <memory>

#include "file.h"

class CMemFile : public CFile {
 public:
  explicit CMemFile(UINT growBytes = 1024);

  void Attach(unsigned char* buffer, UINT size, UINT growBytes = 0);
  unsigned char* Detach();

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  std::uint64_t Seek(std::int64_t offset, int from) override;
  std::uint64_t GetLength() override { return size_; }
  void SetLength(std::uint64_t length) override;
  std::uint64_t GetPosition() override { return pos_; }
  void Close() override;
  void Abort() override { Close(); }
  bool IsOpen() const override { return true; }

 private:
  void grow(std::uint64_t needed);

  struct FreeBuffer {
    void operator()(unsigned char* p) const { std::free(p); }
  };

  std::unique_ptr<unsigned char, FreeBuffer> buf_;
  std::uint64_t capacity_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t pos_ = 0;
  UINT growBytes_;
};

// The memory file that before lived in shared global memory; here plain memory with a larger
// grow step.
class CSharedFile : public CMemFile {
 public:
  CSharedFile() : CMemFile(4096) {}
};
