#pragma once
// The buffered text file. In text mode (the default) a line feed is written as carriage
// return and line feed, and a carriage return before a line feed is dropped on reading,
// so the files are the same bytes as the stored files of the older generations.
#include <string>

#include "file64.h"

class CStdioFile : public CFile {
 public:
  static constexpr UINT typeText = 0x4000;
  static constexpr UINT typeBinary = 0x8000;

  CStdioFile() = default;
  ~CStdioFile() override;

  bool Open(const QString& path, UINT flags, CFileException* error = nullptr);
  void Close() override;
  void Abort() override;
  bool IsOpen() const override { return file_.IsOpen(); }

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  std::uint64_t Seek(std::int64_t offset, int from) override;
  std::uint64_t GetLength() override;
  void SetLength(std::uint64_t length) override;
  std::uint64_t GetPosition() override;
  void Flush() override;

  // Writes the bytes of text (already in the file's 8-bit encoding).
  void WriteString(const QByteArray& text);
  // Reads one line without its line end; false at the end of the file.
  bool ReadString(QByteArray& line);

 private:
  void flushWrites();
  void dropReadAhead();
  bool fill();
  int getByte();

  CFile64 file_;
  bool text_ = true;
  std::string wbuf_;
  std::string rbuf_;
  std::size_t rpos_ = 0;
};
