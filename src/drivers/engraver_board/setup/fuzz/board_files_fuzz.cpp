// libFuzzer entry for the readers of the service sheet's data and ramp files; seeds in corpus/.
#include "drivers/engraver_board/setup/fuzz/board_files_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engraver_board::setup::FeedBoardFile(data, size);
  return 0;
}
