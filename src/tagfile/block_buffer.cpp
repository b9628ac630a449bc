#include "block_buffer_p.h"

#include <algorithm>
#include <cstring>

namespace veyra::tagfile {

void BlockBuffer::bind(CFile* file) {
  file_ = file;
  mode_ = Mode::Idle;
  fill_ = next_ = 0;
  forget();
}

void BlockBuffer::forget() {
  idleAt_.reset();
  lengthKnown_ = false;
}

void BlockBuffer::startAt() {
  base_ = idleAt_ ? *idleAt_ : file_->GetPosition();
  if (!lengthKnown_) {
    length_ = file_->GetLength();
    lengthKnown_ = true;
  }
}

char* BlockBuffer::block() {
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(std::max(kBlock, kReadAhead));
  return block_.get();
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
  try {
    fill_ = file_->Read(block_.get(), static_cast<UINT>(ahead_));
  } catch (...) {
    // Part of the block may have been read: where the file stands is unknown.
    mode_ = Mode::Idle;
    forget();
    throw;
  }
  ahead_ = std::min(ahead_ * 2, kReadAhead);
}

UINT BlockBuffer::readThrough(char* data, UINT n) {
  // The block is used up: a large transfer goes straight into the caller's memory. The file
  // stands where the block ends.
  const std::uint64_t at = base_ + fill_;
  mode_ = Mode::Idle;
  idleAt_.reset();
  const UINT done = file_->Read(data, n);
  idleAt_ = at + done;
  return done;
}

UINT BlockBuffer::read(void* data, UINT n) {
  if (!file_) return 0;
  startReading();
  auto* p = static_cast<char*>(data);
  UINT done = 0;
  while (done < n) {
    if (next_ == fill_) {
      if (n - done >= kBlock) return done + readThrough(p + done, n - done);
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
  while (done < n) {
    if (fill_ == 0 && n - done >= kBlock) {
      // Nothing pending: the file stands at base_.
      const std::uint64_t end = base_ + (n - done);
      mode_ = Mode::Idle;
      forget();
      file_->Write(p + done, static_cast<UINT>(n - done));
      idleAt_ = end;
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
  // A write that fails leaves the file's position and length unknown.
  const bool lengthKnown = lengthKnown_;
  forget();
  file_->Write(block_.get(), static_cast<UINT>(pending));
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
  return idleAt_ ? *idleAt_ : file_->GetPosition();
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
  const bool writing = mode_ == Mode::Writing;
  flush();
  mode_ = Mode::Idle;
  idleAt_.reset();
  const std::uint64_t at = file_->Seek(static_cast<std::int64_t>(target), CFile::begin);
  idleAt_ = at;
  if (writing) {
    // A writer that jumps goes on writing: its length stays known without asking the file.
    base_ = at;
    mode_ = Mode::Writing;
  }
  return at;
}

void BlockBuffer::sync() {
  settle();
  forget();
}

void BlockBuffer::settle() {
  if (mode_ == Mode::Writing) {
    flush();
    idleAt_ = base_;
  } else if (mode_ == Mode::Reading) {
    const std::uint64_t at = base_ + next_;
    mode_ = Mode::Idle;
    idleAt_.reset();
    if (next_ != fill_) file_->Seek(static_cast<std::int64_t>(at), CFile::begin);
    idleAt_ = at;
  }
  mode_ = Mode::Idle;
}

}  // namespace veyra::tagfile
