/*
 * Runs one input through readWords, with a buffer sized by the input's first byte, and checks both
 * the returned count and the words behind the buffer.
 */
#include "drivers/engraver_board/setup/fuzz/board_files_driver.h"

#include <QBuffer>
#include <cstdlib>
#include <vector>

#include "drivers/engraver_board/setup/board_files.h"
#include "drivers/engraver_board/vorn_records.h"

namespace engraver_board::setup {

void FeedBoardFile(const uint8_t* data, size_t size) {
  // Without a first byte there is no capacity to pick.
  if (size < 1) return;
  // The first byte picks the buffer: an output memory of 0 to 254 words, or the ramp's 1024.
  const size_t capacity = data[0] == 255 ? size_t{kAxisRampEntries} : size_t{data[0]};
  constexpr size_t kGuard = 16;
  std::vector<uint16_t> buffer(capacity + kGuard, 0xA5A5);
  QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  QBuffer file(&bytes);
  file.open(QIODevice::ReadOnly);
  const size_t stored = readWords(file, buffer.data(), capacity);
  if (stored > capacity) std::abort();
  // Catches a write past the capacity even when the returned count is within it.
  for (size_t i = capacity; i < buffer.size(); ++i)
    if (buffer[i] != 0xA5A5) std::abort();
}

}  // namespace engraver_board::setup
