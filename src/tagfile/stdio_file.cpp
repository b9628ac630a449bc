/*
 * Puts a read and a write buffer over one disk file and converts line ends in text mode. Written
 * bytes collect in wbuf_ until flushWrites; read bytes come through fill into rbuf_ and leave it
 * one at a time through getByte. Both directions share the position of file_, so reading first
 * writes out what is pending, and writing first gives back what was read ahead. Seek and SetLength
 * do both before they touch the file.
 */
#include "stdio_file.h"

#include <QScopeGuard>

#include "file_exception.h"
#include "position_32_p.h"

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

CStdioFile::~CStdioFile() {
  try {
    // A file error must not leave the destructor; a caller who needs to know whether the last
    // bytes were written has to call Close itself.
    Close();
  } catch (const CFileException&) {
  }
}

bool CStdioFile::Open(const QString& path, UINT flags, CFileException* error) {
  // Only typeBinary decides; without either flag the file is text.
  text_ = !(flags & typeBinary);
  wbuf_.clear();
  rbuf_.clear();
  rpos_ = 0;
  const bool ok = file_.Open(path, flags & ~(typeText | typeBinary), error);
  path_ = ok ? path : QString();
  return ok;
}

void CStdioFile::Close() {
  if (!file_.IsOpen()) return;
  // The descriptor goes even when the pending writes cannot be written.
  const auto release = qScopeGuard([this] {
    // Does nothing after a successful Close; it acts when flushWrites or Close throws.
    if (file_.IsOpen()) file_.Abort();
  });
  flushWrites();
  file_.Close();
}

void CStdioFile::Abort() {
  wbuf_.clear();
  file_.Abort();
}

void CStdioFile::flushWrites() {
  if (wbuf_.empty()) return;
  std::string pending;
  // Emptied before the write, so that bytes whose write failed are not sent again by a later
  // flush.
  pending.swap(wbuf_);
  file_.Write(pending.data(), static_cast<UINT>(pending.size()));
}

void CStdioFile::dropReadAhead() {
  // file_ stands behind the whole block read: with 100 bytes buffered and 30 used, it goes back
  // 70.
  if (rpos_ < rbuf_.size()) file_.Seek(-static_cast<std::int64_t>(rbuf_.size() - rpos_), current);
  rbuf_.clear();
  rpos_ = 0;
}

bool CStdioFile::fill() {
  if (rpos_ < rbuf_.size()) return true;
  rbuf_.resize(kBufferSize);
  rbuf_.resize(file_.Read(rbuf_.data(), static_cast<UINT>(kBufferSize)));
  rpos_ = 0;
  return !rbuf_.empty();
}

// The next byte in the text view of the file, or -1 at the end.
int CStdioFile::getByte() {
  flushWrites();
  if (!fill()) return -1;
  const auto c = static_cast<unsigned char>(rbuf_[rpos_++]);
  // The carriage return may be the last byte of the block; fill then loads the next one, which is
  // harmless as c is already a copy. A lone carriage return is passed on.
  if (c == '\r' && text_ && fill() && rbuf_[rpos_] == '\n') return static_cast<unsigned char>(rbuf_[rpos_++]);
  return c;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  auto* p = static_cast<char*>(buffer);
  UINT n = 0;
  for (int c; n < count && (c = getByte()) >= 0;) p[n++] = static_cast<char>(c);
  return n;
}

void CStdioFile::Write(const void* buffer, UINT count) {
  dropReadAhead();
  const auto* p = static_cast<const char*>(buffer);
  for (UINT i = 0; i < count; ++i) {
    if (text_ && p[i] == '\n') wbuf_.push_back('\r');
    wbuf_.push_back(p[i]);
  }
  if (wbuf_.size() >= kBufferSize) flushWrites();
}

void CStdioFile::WriteString(const QByteArray& text) { Write(text.constData(), static_cast<UINT>(text.size())); }

bool CStdioFile::ReadString(QByteArray& line) {
  line.clear();
  int c = getByte();
  if (c < 0) return false;
  // A last line without a line feed still counts as a line; only the call after it returns false.
  for (; c >= 0 && c != '\n'; c = getByte()) line.append(static_cast<char>(c));
  return true;
}

std::uint64_t CStdioFile::Seek(std::int64_t offset, int from) {
  flushWrites();
  dropReadAhead();
  const std::uint64_t base = from == current ? file_.GetPosition() : from == end ? file_.GetLength() : 0;
  // A negative offset may wrap: base 4 and offset -10 give 2^64 - 6, and a target above base then
  // means "before the start".
  const std::uint64_t target = base + static_cast<std::uint64_t>(offset);
  // A target before the start stays the disk file's error.
  if (!(offset < 0 && target > base) && target > veyra::tagfile::kLargest32BitPosition) {
    file_.SeekToEnd();
    veyra::tagfile::require32BitPosition(target, GetFileName());
  }
  return file_.Seek(offset, from);
}

std::uint64_t CStdioFile::GetLength() {
  flushWrites();
  return file_.GetLength();
}

void CStdioFile::SetLength(std::uint64_t length) {
  flushWrites();
  dropReadAhead();
  file_.SetLength(length);
}

// Pending writes lie ahead of file_ and unread bytes behind it: at 1000 with 70 unread, the
// position is 930.
std::uint64_t CStdioFile::GetPosition() { return file_.GetPosition() + wbuf_.size() - (rbuf_.size() - rpos_); }

void CStdioFile::Flush() {
  flushWrites();
  file_.Flush();
}
