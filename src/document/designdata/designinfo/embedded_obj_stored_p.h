#pragma once
// The stand-in for an embedded object whose class this installation lacks: it keeps the
// object's tag as it was read and writes it back with only the next-object offset brought
// up to date, so that opening and saving a design never drops an embedded object.
#include <cstdint>

#include "framework/interfaces/embedded_obj.h"
#include "platform/com_ptr.h"

namespace veyra::designdata {

// Where an embedded object's tag body keeps its chain: the class id, then the offset.
inline constexpr std::uint64_t kEmbeddedClassIdBytes = 16;
inline constexpr std::uint64_t kEmbeddedNextOffsetAt = 16;
inline constexpr std::uint64_t kEmbeddedFrameBytes = 24;

ComPtr<IZizEmbeddedObject> makeStoredEmbeddedObj(const CLSID& clsid);
bool isStoredEmbeddedObj(IZizEmbeddedObject* obj);

}  // namespace veyra::designdata
