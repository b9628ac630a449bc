// libFuzzer entry for the readers of the board service's answers; seeds in corpus/.
#include "drivers/engraver_board/fuzz/board_answer_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engraver_board::FeedBoardAnswer(data, size);
  return 0;
}
