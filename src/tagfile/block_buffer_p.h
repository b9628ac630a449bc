#pragma once
// Read-ahead and write-behind of an archiver's disk file in large blocks, so that the many
// small fields of tag records cost memory copies instead of system calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "file64.h"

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
  void bind(CFile64* file);
  bool bound() const { return file_ != nullptr; }

  // As CFile::Read and CFile::Write; they throw CFileException. A write that fails to
  // reach the file drops the pending bytes after throwing, so the failure is reported once.
  UINT read(void* data, UINT n);
  void write(const void* data, UINT n);
  // The position and length the caller sees, pending bytes included.
  std::uint64_t position();
  std::uint64_t length();
  // Moves to an absolute offset, without a system call.
  std::uint64_t seekTo(std::uint64_t target);
  // Writes the pending bytes.
  void flush();
  // Leaves the file as unbuffered transfers would have: pending bytes written, the
  // read-ahead given back, the file positioned where the caller is. What the buffer knew of
  // the file is dropped: the caller may move or resize it next.
  void sync();

 private:
  enum class Mode { Idle, Reading, Writing };

  char* block();
  // As sync(), between the buffer's own transfers: the caller's position and the file's
  // length stay known, and the file is not moved.
  void settle();
  // The caller's position while Idle: the buffer's own, else where the file stands.
  std::uint64_t idlePosition();
  // base_ (and length_, unless known) for a new mode.
  void startAt();
  void startReading();
  void startWriting();
  void refill();
  UINT readThrough(char* data, UINT n);

  // Transfers name their offsets (pread, pwrite): the file's own position is the caller's
  // only after sync().
  CFile64* file_ = nullptr;
  Mode mode_ = Mode::Idle;
  std::unique_ptr<char[]> block_;
  std::uint64_t base_ = 0;  // file offset of the block's first byte
  std::size_t fill_ = 0;    // bytes read ahead, or pending to be written
  std::size_t next_ = 0;    // read cursor in the block
  std::size_t ahead_ = kFirstReadAhead;
  std::uint64_t length_ = 0;         // length of the file while reading, or written so far
  bool lengthKnown_ = false;         // length_ holds, across the buffer's own changes of mode
  std::optional<std::uint64_t> at_;  // the caller's position while Idle, once known
};

}  // namespace veyra::tagfile
