// The transformer's key table, hot keys and rubber-band test.
#include "transformer_input.h"

#include <algorithm>
#include <utility>

namespace veyra::vector_tools {

TransformerKeyAction TransformerKey(unsigned int key, bool ctrl, bool alt) {
  using A = TransformerKeyAction;
  switch (key) {
    case 'A': return ctrl ? A::SelectAll : A::None;
    // Alt is tested before Ctrl, so Ctrl+Alt+C duplicates and does not copy to the clipboard.
    case 'C': return alt ? A::Duplicate : ctrl ? A::CopyToClipboardShape : A::None;
    case 'G': return ctrl ? A::Group : A::None;
    case 'M': return ctrl ? A::ClippingGroup : A::None;
    case 'R': return ctrl ? A::ReleaseClipping : A::None;
    case 'U': return ctrl ? A::Ungroup : A::None;
    case 'X': return ctrl ? A::Cut : A::None;
    case '5':
    // With Ctrl or Alt held the 5 keys yield None, so the caller runs no command for them.
    case kVkNumpad5: return !ctrl && !alt ? A::MirrorStep : A::None;
    default: return A::None;
  }
}

bool ClearsObserverGuard(TransformerKeyAction a) {
  using A = TransformerKeyAction;
  // SelectAll and MirrorStep are left out: for them keyDown runs the action with the guard as it
  // stands.
  return a == A::Duplicate || a == A::CopyToClipboardShape || a == A::Group || a == A::ClippingGroup ||
         a == A::ReleaseClipping || a == A::Ungroup || a == A::Cut;
}

const std::array<HotKey, 9>& TransformerHotKeys() {
  static const std::array<HotKey, 9> keys{{{'A', kVkControl},
                                           {'C', kVkMenu},
                                           {'C', kVkControl},
                                           {'X', kVkControl},
                                           {'V', kVkMenu},
                                           {'U', kVkControl},
                                           {'G', kVkControl},
                                           {'M', kVkControl},
                                           {'R', kVkControl}}};
  return keys;
}

bool RubberBandTakes(const BandRect& band, BandRect obj, double strokeWidth, double resX, double resY) {
  if (band.width == 0 || band.height == 0) return false;
  // The pen only matters for a side of exactly 0. A vertical line at x = 10 with stroke 0.5
  // becomes 9.75 to 10.25; with stroke 0 it becomes 9.95 to 10.05. Without this a straight line
  // would have no area to overlap.
  const double pen = strokeWidth == 0 ? 0.1 : strokeWidth;
  if (obj.width == 0) {
    obj.width = pen;
    obj.x -= pen / 2;
  }
  if (obj.height == 0) {
    obj.height = pen;
    obj.y -= pen / 2;
  }
  const BandRect px{obj.x * resX, obj.y * resY, obj.width * resX, obj.height * resY};
  // Either rectangle may come with a negative side (a band drawn up or to the left).
  auto span = [](double start, double size) {
    // A start of 50 with size -20 gives the pair 30, 50, so the overlap below can rely on start <=
    // end.
    const double end = start + size;
    return std::pair<double, double>(std::min(start, end), std::max(start, end));
  };
  const auto [bx0, bx1] = span(band.x, band.width);
  const auto [by0, by1] = span(band.y, band.height);
  const auto [ox0, ox1] = span(px.x, px.width);
  const auto [oy0, oy1] = span(px.y, px.height);
  constexpr double kOverlap = 1.1920929e-7;
  // The shared length must exceed the threshold in x and in y: bands 0 to 10 and 10 to 20 only
  // touch, share 0 and do not count.
  return std::min(bx1, ox1) - std::max(bx0, ox0) > kOverlap && std::min(by1, oy1) - std::max(by0, oy0) > kOverlap;
}

}  // namespace veyra::vector_tools
