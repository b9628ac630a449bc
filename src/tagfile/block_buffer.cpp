#include "block_buffer_p.h"

#include <algorithm>
#include <cstring>

namespace veyra::tagfile {

void BlockBuffer::bind(CFile64* file) {
  file_ = file;
  mode_ = Mode::Idle;
  fill_ = next_ = 0;
  at_.reset();
  lengthKnown_ = false;
}

char* BlockBuffer::block() {
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(std::max(kBlock, kReadAhead));
  return block_.get();
}

std::uint64_t BlockBuffer::idlePosition() {
  if (!at_) at_ = file_->GetPosition();
  return *at_;
}

void BlockBuffer::startAt() {
  base_ = idlePosition();
  if (!lengthKnown_) {
    length_ = file_->GetLength();
    lengthKnown_ = true;
  }
}

void BlockBuffer::startReading() {
  if (mode_ == Mode::Reading) return;
  settle();
  block();
  startAt();
  fill_ = next_ = 0;
  ahead_ = kFirstReadAhead;
  mode_ = Mode::Reading;
}

void BlockBuffer::startWriting() {
  if (mode_ == Mode::Writing) return;
  settle();
  block();
  startAt();
  fill_ = 0;
  mode_ = Mode::Writing;
}

void BlockBuffer::refill() {
  base_ += fill_;
  fill_ = next_ = 0;
  fill_ = file_->ReadAt(base_, block_.get(), static_cast<UINT>(ahead_));
  ahead_ = std::min(ahead_ * 2, kReadAhead);
}

UINT BlockBuffer::readThrough(char* data, UINT n) {
  // The block is used up: a large transfer goes straight into the caller's memory.
  const std::uint64_t at = base_ + fill_;
  mode_ = Mode::Idle;
  at_ = at;
  const UINT done = file_->ReadAt(at, data, n);
  at_ = at + done;
  return done;
}

UINT BlockBuffer::read(void* data, UINT n) {
  if (!file_) return 0;
  startReading();
  auto* p = static_cast<char*>(data);
  UINT done = 0;
  while (done < n) {
    if (next_ == fill_) {
      // The rest of a large transfer, once the block is used up: reading it ahead too would
      // copy every byte of a payload once more.
      if (n >= kBlock) return done + readThrough(p + done, n - done);
      refill();
      if (fill_ == 0) break;
    }
    const std::size_t part = std::min<std::size_t>(fill_ - next_, n - done);
    std::memcpy(p + done, block_.get() + next_, part);
    next_ += part;
    done += static_cast<UINT>(part);
  }
  return done;
}

void BlockBuffer::write(const void* data, UINT n) {
  if (!file_) return;
  startWriting();
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  // A large transfer goes to the file after the pending bytes, not through the block: two
  // calls of the system, as a plain writer makes, and no copy.
  if (n >= kBlock) flush();
  while (done < n) {
    if (fill_ == 0 && n - done >= kBlock) {
      const std::uint64_t at = base_, end = base_ + (n - done);
      mode_ = Mode::Idle;
      at_ = end;
      const bool lengthKnown = lengthKnown_;
      lengthKnown_ = false;  // a write that fails may have made the file longer
      file_->WriteAt(at, p + done, static_cast<UINT>(n - done));
      length_ = std::max(length_, end);
      lengthKnown_ = lengthKnown;
      return;
    }
    const std::size_t part = std::min(kBlock - fill_, n - done);
    std::memcpy(block_.get() + fill_, p + done, part);
    fill_ += part;
    done += part;
    if (fill_ == kBlock) flush();
  }
}

void BlockBuffer::flush() {
  if (mode_ != Mode::Writing || fill_ == 0) return;
  const std::size_t pending = fill_;
  // The bytes are handed over once: a failure is reported, never retried on close.
  fill_ = 0;
  mode_ = Mode::Idle;
  at_ = base_ + pending;
  const bool lengthKnown = lengthKnown_;
  lengthKnown_ = false;  // a write that fails may have made the file longer
  file_->WriteAt(base_, block_.get(), static_cast<UINT>(pending));
  base_ += pending;
  length_ = std::max(length_, base_);
  lengthKnown_ = lengthKnown;
  mode_ = Mode::Writing;
}

std::uint64_t BlockBuffer::position() {
  switch (mode_) {
    case Mode::Reading: return base_ + next_;
    case Mode::Writing: return base_ + fill_;
    case Mode::Idle: break;
  }
  return idlePosition();
}

std::uint64_t BlockBuffer::length() {
  switch (mode_) {
    case Mode::Reading: return length_;
    case Mode::Writing: return fill_ != 0 ? std::max(length_, base_ + fill_) : length_;
    case Mode::Idle: break;
  }
  return file_->GetLength();
}

std::uint64_t BlockBuffer::seekTo(std::uint64_t target) {
  if (mode_ == Mode::Reading && target >= base_ && target - base_ <= fill_) {
    next_ = static_cast<std::size_t>(target - base_);
    return target;
  }
  if (mode_ == Mode::Writing && target == base_ + fill_) return target;
  // No offset beyond what the file's positions can hold: refused as the file refuses it.
  if (target > static_cast<std::uint64_t>(INT64_MAX))
    return file_->Seek(static_cast<std::int64_t>(target), CFile::begin);
  const bool writing = mode_ == Mode::Writing;
  flush();
  mode_ = Mode::Idle;
  at_ = target;
  if (writing) {
    // A writer that jumps goes on writing: its length stays known without asking the file.
    base_ = target;
    mode_ = Mode::Writing;
  }
  return target;
}

void BlockBuffer::sync() {
  settle();
  if (at_) file_->Seek(static_cast<std::int64_t>(*at_), CFile::begin);
  at_.reset();
  lengthKnown_ = false;
}

void BlockBuffer::settle() {
  if (mode_ == Mode::Writing) {
    flush();
    at_ = base_;
  } else if (mode_ == Mode::Reading) {
    at_ = base_ + next_;
  }
  mode_ = Mode::Idle;
}

}  // namespace veyra::tagfile
