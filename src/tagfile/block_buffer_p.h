#pragma once
// Read-ahead and write-behind of an archiver's disk file in large blocks, so that the many
// small fields of tag records cost memory copies instead of system calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "file.h"

namespace veyra::tagfile {

class BlockBuffer {
 public:
  // Largest block moved in one call; transfers of at least this size bypass the buffer.
  static constexpr std::size_t kBlock = std::size_t(1) << 16;
  // First read-ahead after a jump; it doubles while reading goes on in sequence, so a
  // search that skips payloads reads little more than the record headers.
  static constexpr std::size_t kFirstReadAhead = std::size_t(4) << 10;
  // Largest read-ahead: a long run of small reads (the lines of a model read in turn) makes
  // a quarter of the system calls it made with 64 KiB, and the block still stays in the
  // processor's cache.
  static constexpr std::size_t kReadAhead = std::size_t(1) << 18;

  // Works on file from now on (null: nothing buffered); pending state must be synced first.
  void bind(CFile* file);
  bool bound() const { return file_ != nullptr; }

  // As CFile::Read and CFile::Write; they throw CFileException. A write that fails to
  // reach the file drops the pending bytes after throwing, so the failure is reported once.
  UINT read(void* data, UINT n);
  void write(const void* data, UINT n);
  // The position and length the caller sees, pending bytes included.
  std::uint64_t position();
  std::uint64_t length();
  // Moves to an absolute offset; inside the read-ahead without a system call.
  std::uint64_t seekTo(std::uint64_t target);
  // Writes the pending bytes.
  void flush();
  // Leaves the file as unbuffered transfers would have: pending bytes written, the
  // read-ahead given back (the file positioned where the caller is). What the buffer knew
  // of the file's position and length is dropped: the caller may move or resize it next.
  void sync();

 private:
  enum class Mode { Idle, Reading, Writing };

  char* block();
  // As sync(), between the buffer's own transfers: the position the file is left at and
  // the length stay known, so the next mode asks the file for neither.
  void settle();
  // The file was moved or resized outside the buffer's transfers (or may have been).
  void forget();
  // base_ (and length_, unless known) for a new mode, from the file where unknown.
  void startAt();
  void startReading();
  void startWriting();
  void refill();
  UINT readThrough(char* data, UINT n);

  CFile* file_ = nullptr;
  Mode mode_ = Mode::Idle;
  std::unique_ptr<char[]> block_;
  std::uint64_t base_ = 0;  // file offset of the block's first byte
  std::size_t fill_ = 0;    // bytes read ahead, or pending to be written
  std::size_t next_ = 0;    // read cursor in the block
  std::size_t ahead_ = kFirstReadAhead;
  std::uint64_t length_ = 0;  // length of the file while reading, or written so far
  bool lengthKnown_ = false;  // length_ holds, across the buffer's own changes of mode
  // Where the file stands while Idle, when the buffer's own last transfer or seek left it
  // known: a change of mode then asks the file nothing.
  std::optional<std::uint64_t> idleAt_;
};

}  // namespace veyra::tagfile
