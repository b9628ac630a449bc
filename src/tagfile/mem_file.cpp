/*
 * Keeps a file in one malloc'ed block described by a capacity, a length and a position. Write and
 * SetLength call grow before they change anything, so a failure to get room leaves the content as
 * it was. Bytes between the old length and a later write are zeroed.
 */
#include "mem_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "file_exception.h"
#include "position_32_p.h"

CMemFile::CMemFile(UINT growBytes) : growBytes_(growBytes) {}

void CMemFile::Attach(unsigned char* buffer, UINT size, UINT growBytes) {
  buf_.reset(buffer);
  capacity_ = buffer ? size : 0;
  growBytes_ = growBytes;
  // A fixed buffer is the file's content; a growing one is only room to write into.
  size_ = growBytes == 0 ? capacity_ : 0;
  pos_ = 0;
}

unsigned char* CMemFile::Detach() {
  capacity_ = size_ = pos_ = 0;
  return buf_.release();
}

void CMemFile::Close() {
  buf_.reset();
  capacity_ = size_ = pos_ = 0;
}

void CMemFile::grow(std::uint64_t needed) {
  if (needed <= capacity_) return;
  if (growBytes_ == 0 || needed > SIZE_MAX / 2) throw CFileException(CFileException::diskFull, ENOSPC, path_);
  // Rounds up to whole grow steps, then prefers doubling if that is more: with step 1024 and
  // capacity 8192, a need of 8193 rounds to 9216 and becomes 16384.
  std::uint64_t cap = (needed + growBytes_ - 1) / growBytes_ * growBytes_;
  if (cap < capacity_ * 2 && capacity_ * 2 >= needed) cap = capacity_ * 2;  // amortised growth
  auto* p = static_cast<unsigned char*>(std::realloc(buf_.get(), static_cast<std::size_t>(cap)));
  // After a failed realloc the old block is still valid and still owned by buf_.
  if (!p) throw std::bad_alloc();
  (void)buf_.release();  // realloc has taken it over
  buf_.reset(p);
  capacity_ = cap;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  // Seek may have left the position beyond the length; the subtraction below would then wrap
  // around.
  if (pos_ >= size_) return 0;
  const std::uint64_t n = std::min<std::uint64_t>(count, size_ - pos_);
  std::memcpy(buffer, buf_.get() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  grow(pos_ + count);
  if (pos_ > size_) std::memset(buf_.get() + size_, 0, static_cast<std::size_t>(pos_ - size_));
  std::memcpy(buf_.get() + pos_, buffer, count);
  pos_ += count;
  if (pos_ > size_) size_ = pos_;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, int from) {
  const std::int64_t base = from == begin     ? 0
                            : from == current ? static_cast<std::int64_t>(pos_)
                                              : static_cast<std::int64_t>(size_);
  std::int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0)
    throw CFileException(CFileException::badSeek, EINVAL, path_);
  // The next line throws for such a target, so the position has to be moved to the end first.
  if (static_cast<std::uint64_t>(target) > veyra::tagfile::kLargest32BitPosition) pos_ = size_;
  veyra::tagfile::require32BitPosition(static_cast<std::uint64_t>(target), GetFileName());
  pos_ = static_cast<std::uint64_t>(target);
  return pos_;
}

// Shortening keeps the capacity and pulls a position beyond the new end back to it.
void CMemFile::SetLength(std::uint64_t length) {
  grow(length);
  if (length > size_) std::memset(buf_.get() + size_, 0, static_cast<std::size_t>(length - size_));
  size_ = length;
  if (pos_ > size_) pos_ = size_;
}
