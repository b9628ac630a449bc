#pragma once
// The file services the archivers work on: one interface over the 64-bit disk file, the
// buffered text file and the memory files. Failures of the operating system are thrown
// as CFileException.
#include <QString>
#include <cstdint>

using UINT = unsigned int;

class CFile {
 public:
  // Open flags: access in bits 0-1, sharing in bits 4-6.
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    // A read that takes no part in the sharing: neither refused by the others' denials nor
    // denying them anything (a reader of descriptive records a running program may hold).
    // Read access only.
    shareUnlocked = 0x0050,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile() = default;

  // Returns the number of bytes read; fewer than asked only at the end of the file.
  virtual UINT Read(void* buffer, UINT count) = 0;
  // Writes all bytes or throws (diskFull when fewer were written).
  virtual void Write(const void* buffer, UINT count) = 0;
  virtual std::uint64_t Seek(std::int64_t offset, int from) = 0;
  virtual std::uint64_t GetLength() = 0;
  virtual void SetLength(std::uint64_t length) = 0;
  virtual std::uint64_t GetPosition() = 0;
  virtual void Flush() {}
  virtual void Close() = 0;
  virtual void Abort() = 0;
  virtual bool IsOpen() const = 0;

  std::uint64_t SeekToBegin() { return Seek(0, begin); }
  std::uint64_t SeekToEnd() { return Seek(0, end); }

  const QString& GetFilePath() const { return path_; }
  void SetFilePath(const QString& path) { path_ = path; }
  // The last component of the path (after the last '/', ':' or '\'), extension
  // included, at most 255 characters.
  QString GetFileName() const;
  QString GetFileTitle() const { return GetFileName(); }

 protected:
  QString path_;
};
