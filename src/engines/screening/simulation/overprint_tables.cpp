// The trapping factors and the pigment-white correction of the overprint.
#include "overprint_tables_p.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "funclib/colour_conversion/colour_space.h"
#include "funclib/pixel_maths/small_maths.h"

namespace veyra::screening {

namespace {

// Rows: lightness 0, 1, 2, chroma 0, 1, 2, white chroma; columns: sets 0 to 9.
using WhiteTable = std::array<std::array<float, 10>, 7>;
constexpr WhiteTable kUpper = {{
    {1.4f, 0.416f, 0.442f, 0.47f, 0.49f, 0.52f, 0.546f, 0.572f, 0.598f, 0.624f},
    {0, 20.64f, 21.9f, 23.2f, 24.5f, 25.8f, 27.09f, 28.38f, 29.7f, 30.96f},
    {0, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},
    {1, 1.24f, 1.32f, 1.39f, 1.47f, 1.55f, 1.6275f, 1.705f, 1.78f, 1.86f},
    {0, 0.085f, 0.09f, 0.095f, 0.1f, 0.106f, 0.11f, 0.1166f, 0.12f, 0.127f},
    {0, -0.008f, -0.008f, -0.008f, -0.008f, -0.008f, -0.008f, -0.008f, -0.008f, -0.008f},
    {1, 2, 2, 2, 2, 2, 2, 2, 2, 2},
}};
constexpr WhiteTable kLower = {{
    {1.8f, 0.496f, 0.53f, 0.56f, 0.59f, 0.62f, 0.651f, 0.682f, 0.71f, 0.74f},
    {0, 18.9f, 20.1f, 21.2f, 22.4f, 23.6f, 24.78f, 25.96f, 27.14f, 28.32f},
    {0, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},
    {1, 1.1f, 1.17f, 1.24f, 1.3f, 1.38f, 1.45f, 1.518f, 1.59f, 1.66f},
    {0, 0.08f, 0.087f, 0.092f, 0.097f, 0.102f, 0.107f, 0.11f, 0.12f, 0.12f},
    {0, -0.01f, -0.008f, -0.01f, -0.01f, -0.01f, -0.01f, -0.01f, -0.01f, -0.01f},
    {1, 2.66f, 2.66f, 2.66f, 2.66f, 2.66f, 2.66f, 2.66f, 2.66f, 2.66f},
}};

// Once built is set the table is not written again, and ones never changes after construction, so
// callers can read through the returned reference without the lock.
struct Trapping {
  std::mutex lock;
  bool built = false;
  std::array<float, kTrappingEntries> table;
  std::array<float, kTrappingEntries> ones;
  Trapping() { ones.fill(1.0f); }
};

Trapping& trapping() {
  static Trapping t;
  return t;
}

}  // namespace

const std::array<float, kTrappingEntries>& trappingFactors() {
  Trapping& t = trapping();
  std::lock_guard g(t.lock);
  if (t.built) return t.table;
  std::vector<double> values;
  if (!overlayFactorsOfSettings(values)) return t.ones;
  const int count = static_cast<int>(values.size());
  // The step is 100 / 256, turning a density sum into whole per cent of coverage: 256 gives 100,
  // 512 gives 200, and 300 gives 117 after truncation.
  for (int s = 0; s < kTrappingEntries; ++s)
    t.table[static_cast<std::size_t>(s)] =
        veyra::pixel_maths::GetInterpolatedOverlayFactor(static_cast<int>(s * 0.390625), values.data(), count);
  t.built = true;
  return t.table;
}

void correctPigmentWhite(unsigned short* xyz16, int density, int set, bool topmost) {
  const WhiteTable& table = topmost ? kUpper : kLower;
  auto T = [&](int k) { return table[static_cast<std::size_t>(k)][static_cast<std::size_t>(set)]; };
  float xyz[3], lab[3], lch[3];
  // 32768 stands for 100, so 16384 becomes 50.
  for (int c = 0; c < 3; ++c) xyz[c] = xyz16[c] * 100.0f / 32768;
  XYZToLab(xyz, lab);
  XYZToLch(xyz, lch);
  const float L = lab[0];
  // The gain falls as lightness rises and is held at 1 or more, so the correction never darkens.
  // Upper table, set 5, L 50: d = 0.52 + 25.8 / 31 = 1.35, e = 67.6, and density 128 blends to
  // about 58.8.
  const float d = T(0) + T(1) / (T(2) * L + 1);
  const float e = L * std::max(d, 1.0f);
  float C = lch[1];
  // Very light colours divide the chroma by a constant, 2 in the upper table for sets 1 to 9.
  if (L > 94) {
    C = C / T(6);
  } else {
    const float g = T(5) * L + 1;
    // Upper table, set 5, L 50: g = 0.6, the divisor is 0.106 / 0.6 + 1.55 = 1.73, and chroma 20
    // becomes about 11.6. A g near or below zero gives chroma 0 instead of a division by it.
    C = g < 0.00001f ? 0 : C / (T(4) / g + T(3));
  }
  const float D = density / 255.0f;
  const float out[3] = {(1 - D) * L + D * e, C, lch[2]};
  float back[3];
  LchToXYZ(out, back);
  // Back to the 16-bit scale, rounded to nearest and clamped so that the cast cannot overflow.
  for (int c = 0; c < 3; ++c)
    xyz16[c] = static_cast<unsigned short>(std::clamp(back[c] * 327.68f + 0.5f, 0.0f, 65535.0f));
}

}  // namespace veyra::screening
