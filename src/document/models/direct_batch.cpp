/*
 * Gathers appended lines and hands them to the archiver in runs. The pending run covers start_ to
 * start_ + fill_; add extends it at its end, while overwrite changes bytes inside it or before it.
 * fill_ drops to zero only after write has returned, so a throw keeps the run.
 */
#include "direct_batch.h"

#include <cstring>

#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models {

void DirectBatch::write(CBinFileArchiver* a, std::uint64_t at, const char* data, std::size_t n) {
  a->Seek(static_cast<std::int64_t>(at), 0, true);
  a->SaveBuffer(data, static_cast<UINT>(n));
  a->Flush();
}

void DirectBatch::add(CBinFileArchiver* a, std::uint64_t at, const void* data, std::size_t n) {
  if (at != start_ + fill_) {
    if (pending())
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("a line does not follow the lines before it"));
    start_ = at;
  }
  // With 200 KB pending, a 100 KB line does not fit: the run goes out first and the line begins
  // the next.
  if (n > kBytes - fill_) flush(a);
  if (n >= kBytes) {
    write(a, at, static_cast<const char*>(data), n);
    start_ = at + n;
    return;
  }
  if (!bytes_) bytes_ = std::make_unique_for_overwrite<char[]>(kBytes);
  std::memcpy(bytes_.get() + fill_, data, n);
  fill_ += n;
}

void DirectBatch::overwrite(CBinFileArchiver* a, std::uint64_t at, const void* data, std::size_t n) {
  if (pending() && at >= start_ && n <= start_ + fill_ - at) {
    std::memcpy(bytes_.get() + (at - start_), data, n);
    return;
  }
  if (pending() && at + n > start_) flush(a);
  write(a, at, static_cast<const char*>(data), n);
}

void DirectBatch::flush(CBinFileArchiver* a) {
  if (!pending()) return;
  write(a, start_, bytes_.get(), fill_);
  start_ += fill_;
  fill_ = 0;
}

}  // namespace veyra::models
