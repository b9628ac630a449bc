/*
 * Reads and extends the entry table of an undo storage archive. The count and each entry head are
 * checked against fileLength_ before forEach passes the entry on. To append, beginEntry finds the
 * end of the last entry and writes a provisional head, the caller writes the body, and finishEntry
 * fills in the length and raises the count. The free functions move raw bytes and allocate task
 * memory.
 */
#include "host/storage/undo_file_p.h"

#include <algorithm>

#include "host/storage/error_numbers.h"
#include "platform/memory.h"
#include "tagfile/error_numbers.h"

namespace veyra::storage {

namespace {
constexpr std::uint64_t kCountBytes = 4;
constexpr std::uint64_t kPiece = 1u << 30;
}  // namespace

void UndoFile::damaged(const char* what) {
  VEYRA_THROW_TEXT(err::DamagedUndoStorage, QStringLiteral("Undo storage damaged: %1").arg(QLatin1String(what)));
}

unsigned int UndoFile::readCount() {
  fileLength_ = a_.GetLength();
  if (fileLength_ == 0) {
    count_ = 0;
    return 0;
  }
  if (fileLength_ < kCountBytes) damaged("shorter than its entry count");
  a_.Seek(0, 0);
  a_.LoadValue(count_);
  // Dividing instead of multiplying keeps the test free of overflow: a 30-byte file leaves 26
  // bytes behind the count, room for at most two 13-byte heads.
  if (count_ > (fileLength_ - kCountBytes) / UndoEntry::kHeadBytes) damaged("more entries than the file holds");
  return count_;
}

UndoEntry UndoFile::readHead(std::uint64_t at) {
  if (at > fileLength_ || fileLength_ - at < UndoEntry::kHeadBytes) damaged("entry head beyond the end");
  a_.Seek(static_cast<std::int64_t>(at), 0);
  UndoEntry e;
  e.start = at;
  unsigned long long length = 0;
  a_.LoadValue(e.tag);
  a_.LoadValue(length);
  a_.LoadValue(e.undo);
  e.length = length;
  // The lower bound makes the walk move forward at each entry; the upper one keeps end() inside
  // the file.
  if (e.length < UndoEntry::kHeadBytes || e.length > fileLength_ - at) damaged("entry length outside the file");
  if (e.undo != 0 && e.undo != 1) damaged("undo flag neither undo nor redo");
  return e;
}

void UndoFile::requireBody(const UndoEntry& e, std::uint64_t n) {
  const std::uint64_t pos = a_.GetPosition();
  if (pos > e.end() || e.end() - pos < n) damaged("entry body shorter than its fields");
}

UndoEntry UndoFile::beginEntry(UndoTag tag, char undo) {
  std::uint64_t end = kCountBytes;
  if (a_.GetLength() == 0) {
    // A new file: its count comes first.
    a_.Seek(0, 0, true);
    count_ = 0;
    a_.SaveValue(count_);
    fileLength_ = kCountBytes;
  } else {
    forEach([&](const UndoEntry& e) { end = e.end(); });
  }
  a_.Seek(static_cast<std::int64_t>(end), 0, true);
  UndoEntry e;
  e.tag = static_cast<int>(tag);
  e.start = end;
  e.undo = undo ? 1 : 0;
  a_.SaveValue(e.tag);
  // The length is unknown until the body is written. Until finishEntry runs the count omits this
  // entry, so a later beginEntry starts at the same place.
  a_.SaveValue(static_cast<unsigned long long>(0));
  a_.SaveValue(e.undo);
  return e;
}

void UndoFile::finishEntry(const UndoEntry& e) {
  const std::uint64_t end = a_.GetPosition();
  // The length sits behind the 4-byte tag.
  a_.Seek(static_cast<std::int64_t>(e.start + 4), 0);
  a_.SaveValue(static_cast<unsigned long long>(end - e.start));
  a_.Seek(0, 0);
  a_.SaveValue(count_ + 1);
  ++count_;
  a_.Seek(static_cast<std::int64_t>(end), 0);
}

void TaskMemFree::operator()(void* p) const { CoTaskMemFree(p); }

TaskMemBuffer allocTaskMem(std::uint64_t n) {
  TaskMemBuffer buffer(static_cast<char*>(CoTaskMemAlloc(static_cast<SIZE_T>(n))));
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

void saveBytes(CBinFileArchiver& a, const void* data, std::uint64_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    // A piece of at most 1 GiB fits UINT; 2.5 GiB goes as 1, 1 and 0.5.
    const UINT piece = static_cast<UINT>(std::min(n, kPiece));
    a.SaveBuffer(p, piece);
    p += piece;
    n -= piece;
  }
}

void loadBytes(CBinFileArchiver& a, void* data, std::uint64_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const UINT piece = static_cast<UINT>(std::min(n, kPiece));
    if (a.LoadBuffer(p, piece) != piece) VEYRA_THROW(veyra::tagfile::err::EndOfFile);
    p += piece;
    n -= piece;
  }
}

}  // namespace veyra::storage
