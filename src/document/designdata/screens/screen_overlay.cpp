/*
 * Sizes and reads an overlay record: two counts, two lists, two tables with an entry for each
 * screen and pixel value, and an offset.
 */
#include "screen_overlay.h"

#include "document/designdata/error_numbers.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

std::uint64_t ScreenOverlay::GetSavedBytes() {
  const std::uint64_t n = screens.size(), m = pixelValues.size();
  SetLength(8 + 2 * n + 2 * m + 4 * n * m);
  return GetLength();
}

void ScreenOverlay::LoadAsTagObj(CBinFileArchiver* a) {
  // A record with the 64-bit flag is left unread and the fields keep their values.
  if (GetMainID() & kLength64Flag) return;
  const std::uint64_t bodyEnd = a->GetPosition() + GetLength();
  std::uint16_t n = 0, m = 0;
  a->LoadValue(n);
  a->LoadValue(m);
  // The last 4 is nextOffset; 2 screens and 3 pixel values need 4 + 6 + 24 + 4 = 38 bytes.
  const std::uint64_t need = 2 * std::uint64_t(n) + 2 * std::uint64_t(m) + 4 * std::uint64_t(n) * m + 4;
  // The position is compared first, so the unsigned subtraction can't wrap.
  if (a->GetPosition() > bodyEnd || need > bodyEnd - a->GetPosition()) VEYRA_THROW(err::CountBeyondRecord);
  auto load = [a](std::vector<std::uint16_t>& v, std::size_t count) {
    v.assign(count, 0);
    if (count) a->LoadValueA(v.data(), int(count));
  };
  load(screens, n);
  load(pixelValues, m);
  load(densities, std::size_t(n) * m);
  load(indices, std::size_t(n) * m);
  a->LoadValue(nextOffset);
}

}  // namespace veyra::designdata
