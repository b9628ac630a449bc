#pragma once
// The events the selection and visibility helpers send through the design, and the layout
// of the multiple-selection payload that the views read.
#include <cstdint>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/observer_events.h"

struct IPattern;

namespace veyra::design_utils::detail {

// Sends the event with the design as its source.
void informDesign(IPattern* pattern, _EObserverEvent event, const void* data = nullptr, int size = 0);
void informModelSelectionAndColorChanged(IPattern* pattern, unsigned short package);

// ObserverEvent_MultipleSelectModel: package (16-bit) and 2 unused bytes, picture status
// (32-bit), number of screens n (16-bit) and 2 unused bytes, then one 32-bit status per
// screen. It has room for 64 statuses (unused ones Ignore); a design with more screens
// sends all of them and the payload's size grows to hold them.
inline constexpr int kSelectHeaderBytes = 12;
inline constexpr int kSelectRoom = 64;
std::vector<std::uint8_t> multipleSelectPayload(unsigned short package, _ESelectStatus picture,
                                                const std::vector<_ESelectStatus>& screens);

}  // namespace veyra::design_utils::detail
