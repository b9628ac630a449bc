/*
 * Packs event data into byte buffers and sends them to the design's observers. Every event goes
 * out through informDesign, which asks the design for its IObserving interface and passes on a
 * copy of the data. The multiple-selection payload is built separately, so a caller makes the
 * bytes first and then sends them.
 */
#include "funclib/design_utils/selection_events_p.h"

#include <algorithm>
#include <cstring>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/error_numbers.h"
#include "platform/com_ptr.h"

namespace veyra::design_utils::detail {

void informDesign(IPattern* pattern, _EObserverEvent event, const void* data, int size) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(pattern, observing.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(observing.Get());
  // The observers get the bytes to read, never to keep or change.
  std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(data),
                                 static_cast<const std::uint8_t*>(data) + (data ? size : 0));
  // An event without data, or with size 0, goes out as a null pointer and length 0.
  VEYRA_CHECK(observing->InformObservers(event, copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size())),
              observing.Get());
}

void informModelSelectionAndColorChanged(IPattern* pattern, unsigned short package) {
  informDesign(pattern, ObserverEvent_ModelSelectionAndColorChanged, &package, sizeof package);
}

std::vector<std::uint8_t> multipleSelectPayload(unsigned short package, _ESelectStatus picture,
                                                const std::vector<_ESelectStatus>& screens) {
  // The count field is 16 bits wide, so 65535 screens is the most it can state.
  if (screens.size() > 0xFFFF) VEYRA_THROW(veyra::design_utils::err::ValueOutOfKind);
  // Three screens still give 64 entries, 12 + 4 * 64 = 268 bytes; 100 screens give 412.
  const std::size_t entries = std::max<std::size_t>(screens.size(), kSelectRoom);
  std::vector<std::uint8_t> data(kSelectHeaderBytes + 4 * entries, 0);
  const auto count = static_cast<unsigned short>(screens.size());
  const auto pictureStatus = static_cast<std::int32_t>(picture);
  // Fields are copied to fixed offsets 0, 4 and 8; the gaps keep the zeros from the vector's
  // construction.
  std::memcpy(data.data(), &package, 2);
  std::memcpy(data.data() + 4, &pictureStatus, 4);
  std::memcpy(data.data() + 8, &count, 2);
  for (std::size_t s = 0; s < entries; ++s) {
    const auto status = static_cast<std::int32_t>(s < screens.size() ? screens[s] : SelectStatus_Ignore);
    std::memcpy(data.data() + kSelectHeaderBytes + 4 * s, &status, 4);
  }
  return data;
}

}  // namespace veyra::design_utils::detail
