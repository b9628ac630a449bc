#pragma once
// The entry table of an undo storage file: a 32-bit count at 0, then entries of tag,
// 64-bit length (from the tag on), undo flag and body. Every count and length is checked
// against the file before it is used; a table that does not fit is error 4582.
#include <cstdint>
#include <memory>

#include "tagfile/bin_archiver.h"

namespace veyra::storage {

// Stored entry tags.
enum class UndoTag : int {
  DesignBlock = 1000,
  TagObject = 2000,
  Buffer = 3000,
};

struct UndoEntry {
  int tag = 0;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  char undo = 0;

  static constexpr std::uint64_t kHeadBytes = 4 + 8 + 1;
  std::uint64_t bodyStart() const { return start + kHeadBytes; }
  std::uint64_t end() const { return start + length; }
  bool is(UndoTag t) const { return tag == static_cast<int>(t); }
  bool known() const { return is(UndoTag::DesignBlock) || is(UndoTag::TagObject) || is(UndoTag::Buffer); }
  // Undo data for a non-zero flag, redo data for zero.
  bool ofKind(char undoFlag) const { return undo == (undoFlag ? 1 : 0); }
};

class UndoFile {
 public:
  explicit UndoFile(CBinFileArchiver& archive) : a_(archive) {}

  CBinFileArchiver& archive() { return a_; }

  // Walks every entry from the start in file order; fn(entry) may read the body and the
  // walk goes on at the entry's end.
  template <class Fn>
  void forEach(Fn&& fn) {
    const unsigned int count = readCount();
    std::uint64_t next = a_.GetPosition();
    for (unsigned int i = 0; i < count; ++i) {
      const UndoEntry e = readHead(next);
      fn(e);
      next = e.end();
    }
  }

  // Starts a new entry behind the last one and writes its head; the body follows.
  UndoEntry beginEntry(UndoTag tag, char undo);
  // Writes the entry's length and the increased count.
  void finishEntry(const UndoEntry& e);

  // Throws 4582 unless n more bytes of the entry's body follow the current position.
  void requireBody(const UndoEntry& e, std::uint64_t n);
  [[noreturn]] static void damaged(const char* what);

 private:
  unsigned int readCount();
  UndoEntry readHead(std::uint64_t at);

  CBinFileArchiver& a_;
  std::uint64_t fileLength_ = 0;
  unsigned int count_ = 0;
};

// A buffer from CoTaskMemAlloc until it is handed to the caller.
struct TaskMemFree {
  void operator()(void* p) const;
};
using TaskMemBuffer = std::unique_ptr<char, TaskMemFree>;
// n bytes from CoTaskMemAlloc; throws std::bad_alloc when none are left.
TaskMemBuffer allocTaskMem(std::uint64_t n);

// Raw bytes of any 64-bit size, in pieces the archiver takes.
void saveBytes(CBinFileArchiver& a, const void* data, std::uint64_t n);
// Reads exactly n bytes; fewer is error 4164.
void loadBytes(CBinFileArchiver& a, void* data, std::uint64_t n);

}  // namespace veyra::storage
