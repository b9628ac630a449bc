#pragma once
// The two chunks at the front of every annotation's payload: the header chunk all vector
// objects write (class id, render mode, next-object offset, object rectangle) and the
// annotation chunk (its header alone). The current layout gives each a chunk header with
// its length; the 3.00 layout has a 32-bit 100 in place of each header. A reader finds the
// chunks by their sub ids through the length chain, passing over foreign chunks.
#include <array>
#include <cstdint>

#include "platform/guid.h"

class CBinFileArchiver;

namespace veyra::annotations {

struct AnnotationHeader {
  std::int32_t renderMode = 0;
  std::uint64_t offsetToNext = 0;
  std::array<std::int32_t, 4> rect{};  // left, bottom, right, top (file pixels)
};

inline constexpr std::uint64_t kChunkBytes = 60;
inline constexpr std::uint64_t kChunkBytes300 = 52;

void saveAnnotationChunks(CBinFileArchiver* a, const CLSID& clsid, const AnnotationHeader& h);
void saveAnnotationChunks300(CBinFileArchiver* a, const CLSID& clsid, const AnnotationHeader& h);
// Reads both chunks of either layout from the archiver's position and leaves it at the
// body. A chunk chain that lacks the wanted sub id within 99 further chunks, a chunk length
// shorter than its own header or one that ends beyond the payload is error 4136.
AnnotationHeader loadAnnotationChunks(CBinFileArchiver* a, std::uint64_t payloadEnd);
// Error 4136 unless the payload's rest holds count entries of entryBytes and fixedBytes more,
// checked before anything is allocated.
void requirePayloadRoom(CBinFileArchiver* a, std::uint64_t payloadEnd, std::uint64_t count, std::uint64_t entryBytes,
                        std::uint64_t fixedBytes);
// Error 4136 naming the file.
[[noreturn]] void payloadDamaged(CBinFileArchiver* a, const char* what);

}  // namespace veyra::annotations
