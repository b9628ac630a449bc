/*
 * Decodes strips on several threads into a ring of slots and hands them out in file order. Strip s
 * belongs to thread s % threads and slot s % slots; a slot passes to the caller when ready is set
 * and back when the caller asks for the following strip. The mutex guards that handover, while the
 * decoding itself runs unlocked.
 */
#include "strip_reader.h"

#include <tiffio.h>

#include <algorithm>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "tiff_file.h"

namespace veyra::import {

StripReader::StripReader(const QString& path, unsigned directory, bool jpegRgb, std::uint32_t height,
                         std::uint32_t rowsPerStrip, std::uint64_t lineBytes, unsigned threads)
    : height_(height),
      rowsPerStrip_(std::max<std::uint32_t>(rowsPerStrip, 1)),
      strips_((height + rowsPerStrip_ - 1) / rowsPerStrip_),
      lineBytes_(lineBytes) {
  threads = std::max(threads, 1u);
  for (unsigned t = 0; t < threads; ++t) {
    files_.push_back(std::make_unique<TiffFile>(path));
    // Page and JPEG mode are state of a handle, so each one needs them set anew.
    if (directory > 0 && !TIFFSetDirectory(files_.back()->get(), directory))
      files_.back()->fail(QStringLiteral("The TIFF's page cannot be read again."), __LINE__);
    if (jpegRgb && TIFFSetField(files_.back()->get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) != 1)
      files_.back()->fail(QStringLiteral("The JPEG colour mode cannot be set."), __LINE__);
  }
  // Two strips ahead per thread: one being decoded, one waiting to be taken.
  slots_.resize(std::size_t(threads) * 2);
  free_ = std::vector<std::condition_variable>(threads);
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].strip = std::uint32_t(i);
  try {
    // Threads start last, since they use files_, slots_ and free_, which must not be resized from
    // here on.
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this, t] { decodeStrips(t); });
  } catch (...) {
    stopThreads();  // a strip of a thread that did not start would never come
    throw;
  }
}

StripReader::~StripReader() { stopThreads(); }

void StripReader::stopThreads() {
  {
    // Set under the mutex, or a thread about to wait could miss the wake-up and the join would
    // hang.
    std::lock_guard g(mutex_);
    stop_ = true;
  }
  for (std::condition_variable& c : free_) c.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

std::uint32_t StripReader::rowsOf(std::uint32_t strip) const {
  // With 100 rows in strips of 32, strip 3 has 4 rows.
  return std::min(rowsPerStrip_, height_ - strip * rowsPerStrip_);
}

// Thread t decodes strips t, t + threads, ... each into the slot it is free for.
void StripReader::decodeStrips(unsigned thread) {
  // Counted from files_, as threads_ may still be growing.
  const std::uint32_t threads = std::uint32_t(files_.size());
  for (std::uint32_t s = thread; s < strips_; s += threads) {
    // With 3 threads and 6 slots, thread 1 puts strips 1, 4, 7 into slots 1, 4, 1.
    Slot& slot = slots_[s % slots_.size()];
    {
      std::unique_lock lock(mutex_);
      free_[thread].wait(lock, [&] { return stop_ || (slot.strip == s && !slot.ready); });
      if (stop_) return;
    }
    decodeInto(*files_[thread], slot, s);
    {
      std::lock_guard g(mutex_);
      slot.ready = true;
    }
    decoded_.notify_one();
  }
}

void StripReader::decodeInto(TiffFile& file, Slot& slot, std::uint32_t strip) {
  const tmsize_t want = tmsize_t(std::uint64_t(rowsOf(strip)) * lineBytes_);
  // Failures are kept in the slot for next to throw; an exception leaving the thread would end the
  // program.
  slot.error.clear();
  try {
    slot.bytes.resize(std::size_t(want));
    if (TIFFReadEncodedStrip(file.get(), strip, slot.bytes.data(), want) < want)
      slot.error = file.lastError().isEmpty()
                       ? QStringLiteral("Strip %1 of the TIFF cannot be read.").arg(strip)
                       : QStringLiteral("Strip %1 of the TIFF cannot be read. %2").arg(strip).arg(file.lastError());
  } catch (const std::bad_alloc&) {
    slot.error = QStringLiteral("Strip %1 of the TIFF does not fit into memory.").arg(strip);
  }
}

std::span<const std::uint8_t> StripReader::next() {
  if (taken_ >= strips_)
    throw CVeyraException(err::PictureDecoder, VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("The TIFF has no more strips."));
  std::unique_lock lock(mutex_);
  if (taken_ > 0) {  // the strip handed out before is free for the one a ring further on
    Slot& done = slots_[(taken_ - 1) % slots_.size()];
    done.ready = false;
    // With 6 slots, the slot of strip 4 now awaits strip 10, which wakes thread 1 of 3.
    done.strip += std::uint32_t(slots_.size());
    free_[done.strip % free_.size()].notify_one();
  }
  Slot& slot = slots_[taken_ % slots_.size()];
  decoded_.wait(lock, [&] { return slot.ready && slot.strip == taken_; });
  // Counted before the throw, so a failed strip is also released by the following call.
  ++taken_;
  if (!slot.error.isEmpty()) throw CVeyraException(err::PictureDecoder, VEYRA_SOURCE_FILE, __LINE__, slot.error);
  return slot.bytes;
}

}  // namespace veyra::import
