#pragma once
// The strips of a stripped TIFF decoded ahead of their use, on threads with handles of their
// own: libtiff decodes a strip on one handle at a time, so while the caller converts one strip
// the next ones are being decoded. Strips are taken in order; each is checked to hold all its
// rows, and a strip that cannot be read is an error when it is taken, never old bytes.
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace veyra::import {

class TiffFile;

class StripReader {
 public:
  // Of the page `directory`: `rowsPerStrip` rows of `lineBytes` each, `height` rows in all. `jpegRgb` asks libjpeg for
  // RGB of YCbCr JPEG strips, as the caller's own handle does. Throws 4136 when a handle cannot
  // be opened; std::system_error when its threads cannot be started.
  StripReader(const QString& path, unsigned directory, bool jpegRgb, std::uint32_t height, std::uint32_t rowsPerStrip,
              std::uint64_t lineBytes, unsigned threads);
  ~StripReader();  // stops and joins the threads
  StripReader(const StripReader&) = delete;
  StripReader& operator=(const StripReader&) = delete;

  std::uint32_t strips() const { return strips_; }
  std::uint32_t rowsOf(std::uint32_t strip) const;
  // The rows of the next strip, valid until the next call; 4136 with libtiff's message when
  // the strip cannot be read.
  std::span<const std::uint8_t> next();

 private:
  struct Slot {
    std::vector<std::uint8_t> bytes;
    std::uint32_t strip = 0;  // the strip this slot holds or is free for
    bool ready = false;
    QString error;  // why the strip could not be read, empty when it was
  };
  void decodeStrips(unsigned thread);
  void stopThreads();
  void decodeInto(TiffFile& file, Slot& slot, std::uint32_t strip);

  std::uint32_t height_, rowsPerStrip_, strips_;
  std::uint64_t lineBytes_;
  std::vector<std::unique_ptr<TiffFile>> files_;
  std::vector<Slot> slots_;
  std::uint32_t taken_ = 0;  // strips handed to the caller
  std::mutex mutex_;
  std::condition_variable decoded_;            // the caller waits here for its strip
  std::vector<std::condition_variable> free_;  // thread t waits here for its next slot
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace veyra::import
