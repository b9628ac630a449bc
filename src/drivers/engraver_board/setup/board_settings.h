// The board's settings in its device key, as the Advanced page holds them.
#pragma once

#include <QString>
#include <cstdint>

namespace engraver_board::setup {

// The eight switch bytes, in the block's order.
enum Switch {
  Switch_TrimMode,
  Switch_Interrupt,
  Switch_FastWrite,
  Switch_BurstWrite,
  Switch_DMA,
  Switch_MemoryTest,
  Switch_IsPlotter,
  Switch_InvertFastSlow,
  kSwitchCount
};

struct BoardSettings {
  uint32_t deviceMask = 0;
  uint32_t invertMask = 0;
  uint32_t disableMask = 0;
  uint32_t channelControlType = 0;
  uint32_t channelControlPort = 1;
  uint8_t switches[kSwitchCount] = {};
  QString niosPath;  // up to 1024 UTF-16 units with the terminator
};

// Reads every value present in card's key; a missing one keeps its default. False when the
// key cannot be opened (the board is not there).
bool readBoardSettings(uint32_t card, BoardSettings* settings);
// Writes the fourteen values; false at the first that fails.
bool writeBoardSettings(uint32_t card, const BoardSettings& settings);

}  // namespace engraver_board::setup
