#pragma once
// An archiver bound to one file service: open and close, 64-bit seek with an end-of-file
// guard, length and position, files removed at destruction, and the static file helpers.
// Transfers on the disk file go through a block buffer; Close writes what is pending and
// reports a failure to do so.
#include <QString>
#include <cstdint>
#include <memory>

#include "archiver.h"
#include "file.h"
#include "framework/interfaces/find_file_cb.h"

class CFile64;
namespace veyra::tagfile {
class BlockBuffer;
}

enum EFileService {
  FileService_File64 = 0,
  FileService_Stdio = 1,
  FileService_Memory = 2,
  FileService_SharedMemory = 3,
};

class CFileArchiver : public CArchiver {
 public:
  CFileArchiver();
  ~CFileArchiver() override;

  // Opens the path on the service. An archiver that is open already is error 4166;
  // opening it on another service than before replaces the earlier file object.
  void Open(const QString& path, EFileService service, UINT flags);
  void Close();
  bool IsOpen() const { return open_; }

  // Seeks to offset from 0 (begin), 1 (current) or 2 (end). A target beyond the end is
  // error 4164 unless allowBeyondEnd, and leaves the file at its end.
  std::uint64_t Seek(std::int64_t offset, int from, bool allowBeyondEnd = false);
  std::uint64_t GetLength();
  std::uint64_t GetPosition();
  void SetLength(std::uint64_t length);
  // Writes the pending buffered bytes now; a failure is a write error. For callers that
  // must know a write stands in the file before they forget their own copy.
  void Flush();
  // Asks the system to start writing the bytes between from and to to the disk now, without
  // waiting for them, so that a later sync finds less to wait for. Only for disk files;
  // advice: nothing fails.
  void StartWriteBack(std::uint64_t from, std::uint64_t to);

  bool GetIntel() const { return intel_; }
  void SetIntel(bool intel) { intel_ = intel; }
  UINT GetOffsetToFirstTag() const { return offsetToFirstTag_; }
  void SetAutoRemovedFile() { autoRemove_ = true; }

  QString GetFileName() const;
  QString GetFileTitle() const;
  QString GetFilePath() const;
  // Renames the open disk file to path (an existing file there is not replaced) and goes on
  // working on it under that name; a failure leaves it as it was.
  void MoveTo(const QString& path);

  // Uses an open file object, which the archiver then owns. A new file, or one shorter
  // than the header, gets the header; otherwise the first two bytes give the byte order
  // (little-endian when the file has fewer), whatever the header size.
  void AttachToCFile(CFile* file, bool newFile);
  // For an archive on the memory service: hands a malloc'ed buffer to the memory file,
  // or takes its buffer away (the caller frees it; null for other services).
  void MemFileAttach(unsigned char* buffer, UINT size, UINT growBytes);
  unsigned char* MemFileDetach();

  static bool FileExists(const QString& path);
  static bool FileInUse(const QString& path);
  static bool CreatePath(const QString& path);
  static void DeleteFileW(const QString& path);
  static void RenameFile(const QString& from, const QString& to);
  static std::uint64_t GetFileLength(const QString& path);
  // Reports every file (not folder) that the glob pattern matches, in sorted order.
  static void FindAll(const QString& pattern, IFindFileCB* callback);

 protected:
  virtual void WriteHeader() {}

  // The file object in use, bypassing the block buffer; null when none was made yet.
  CFile* file() const { return file_.get(); }
  EFileService service() const { return service_; }
  // Raw transfers for the derived archivers; they throw CFileException.
  UINT readBytes(void* data, UINT n);
  void writeBytes(const void* data, UINT n);
  // The byte order from the first two bytes: big-endian when both are 'M' or 'm'.
  void detectByteOrder();

  UINT offsetToFirstTag_ = 0;

 private:
  void createFile(EFileService service);
  void bindBuffer();
  // Pending buffered bytes to the file; a failure is a write error.
  void flushBuffer();
  bool buffered() const;

  bool open_ = false;
  bool autoRemove_ = false;
  bool intel_ = true;
  EFileService service_ = FileService_File64;
  std::unique_ptr<CFile> file_;
  std::unique_ptr<veyra::tagfile::BlockBuffer> buffer_;
  QString removePath_;
};
