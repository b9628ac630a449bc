#include "drivers/engraver_board/setup/board_settings.h"

#include <cstring>
#include <vector>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"

namespace engraver_board::setup {
namespace {

struct DWordValue {
  const char* name;
  uint32_t BoardSettings::*field;
};
const DWordValue kDWords[] = {
    {"DeviceMask", &BoardSettings::deviceMask},
    {"ChannelControlType", &BoardSettings::channelControlType},
    {"ChannelControlUsedCOM", &BoardSettings::channelControlPort},
    {"InvertSensorsAndSwitchesMask", &BoardSettings::invertMask},
    {"DisableSensorsAndSwitchesMask", &BoardSettings::disableMask},
};

struct SwitchValue {
  const char* name;
  Switch index;
};
// The order of the device values' table.
const SwitchValue kSwitches[] = {
    {"EnableDMA", Switch_DMA},
    {"EnableTrimMode", Switch_TrimMode},
    {"EnableInterrupt", Switch_Interrupt},
    {"EnableFastWrite", Switch_FastWrite},
    {"EnableBurstWrite", Switch_BurstWrite},
    {"EnableMemoryTest", Switch_MemoryTest},
    {"InvertFastSlow", Switch_InvertFastSlow},
    {"IsPlotter", Switch_IsPlotter},
};
const char kNiosPath[] = "NIOSSrecFile";

QString pathOf(const std::vector<uint8_t>& bytes) {
  const size_t units = std::min<size_t>(bytes.size(), kKeyStringBytes) / 2;
  std::u16string text(units, u'\0');
  std::memcpy(text.data(), bytes.data(), units * 2);
  const auto end = text.find(u'\0');  // a value without its terminator ends with its bytes
  return QString::fromStdU16String(end == std::u16string::npos ? text : text.substr(0, end));
}

std::vector<uint8_t> bytesOfPath(const QString& path) {
  std::vector<uint8_t> bytes(kKeyStringBytes, 0);
  const QString kept = path.left(kKeyStringBytes / 2 - 1);
  std::memcpy(bytes.data(), kept.utf16(), static_cast<size_t>(kept.size()) * 2);
  return bytes;
}

}  // namespace

bool readBoardSettings(uint32_t card, BoardSettings* settings) {
  BoardElement element;
  uint32_t status = 0;
  if (findCard(card, &element, &status) != CardProblem::None) return false;
  uint32_t kind = 0;
  std::vector<uint8_t> bytes;
  for (const DWordValue& v : kDWords)
    if (readDeviceKey(card, v.name, &kind, &bytes, &status) && kind == KeyKind_DWord)
      std::memcpy(&(settings->*v.field), bytes.data(), 4);
  for (const SwitchValue& v : kSwitches)
    if (readDeviceKey(card, v.name, &kind, &bytes, &status) && kind == KeyKind_Binary)
      settings->switches[v.index] = bytes[0];
  if (readDeviceKey(card, kNiosPath, &kind, &bytes, &status) && kind == KeyKind_String)
    settings->niosPath = pathOf(bytes);
  return true;
}

bool writeBoardSettings(uint32_t card, const BoardSettings& settings) {
  uint32_t status = 0;
  for (const DWordValue& v : kDWords) {
    const uint32_t value = settings.*v.field;
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    if (!writeDeviceKey(card, v.name, KeyKind_DWord, {p, p + 4}, &status)) return false;
  }
  for (const SwitchValue& v : kSwitches) {
    const uint8_t value = settings.switches[v.index] ? 1 : 0;
    if (!writeDeviceKey(card, v.name, KeyKind_Binary, {value}, &status)) return false;
  }
  return writeDeviceKey(card, kNiosPath, KeyKind_String, bytesOfPath(settings.niosPath), &status);
}

}  // namespace engraver_board::setup
