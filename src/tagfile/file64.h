#pragma once
// The 64-bit disk file: a POSIX descriptor with 64-bit lengths and positions. Unbuffered:
// every Read and Write is one call of the operating system.
#include "file.h"

class CFileException;

class CFile64 : public CFile {
 public:
  static constexpr int hFileNull = -1;

  CFile64() = default;
  CFile64(int fd, bool closeOnDelete) { Attach(fd, closeOnDelete); }
  ~CFile64() override;

  // Opens with the access, sharing and creation of flags. Never throws: on failure fills
  // error (when given) and returns false.
  bool Open(const QString& path, UINT flags, CFileException* error = nullptr);
  void Close() override;
  void Abort() override;
  void Attach(int fd, bool closeOnDelete);
  void Detach();

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  // At an absolute offset, the position left as it is.
  UINT ReadAt(std::uint64_t position, void* buffer, UINT count);
  void WriteAt(std::uint64_t position, const void* buffer, UINT count);
  std::uint64_t Seek(std::int64_t offset, int from) override;
  std::uint64_t GetLength() override;
  void SetLength(std::uint64_t length) override;
  std::uint64_t GetPosition() override;
  void Flush() override;
  bool IsOpen() const override { return fd_ != hFileNull; }
  bool IsClosed() const { return fd_ == hFileNull; }

  // A new object on a duplicate of the descriptor (sharing position and locks).
  CFile64* Duplicate() const;
  void LockRange(std::uint64_t position, std::uint64_t count);
  void UnlockRange(std::uint64_t position, std::uint64_t count);
  static void SplitUnsignedInt64(std::uint64_t value, std::uint32_t& high, std::uint32_t& low);
  // The st_mode file type bits of the descriptor (0 when closed).
  unsigned GetFileType() const;
  void SetFileName(const QString& path) { path_ = path; }

  int handle() const { return fd_; }

 private:
  void reset();
  [[noreturn]] void fail(int err) const;
  // The loop of every read and write (file64.cpp).
  template <class Step>
  UINT transfer(UINT count, bool writing, Step step) const;

  int fd_ = hFileNull;
  int lockFd_ = hFileNull;  // companion read descriptor holding the sharing locks of a write-only open
  bool closeOnDelete_ = false;
};
