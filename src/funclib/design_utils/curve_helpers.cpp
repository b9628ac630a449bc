#include "funclib/design_utils/curve_helpers.h"

#include <algorithm>
#include <cstdint>

#include "platform/memory.h"

namespace {

template <typename V>
bool rises(const V* curve, unsigned count) {
  if (!curve || count == 0) return false;
  for (unsigned i = 1; i < count; ++i) {
    if (curve[i] < curve[i - 1]) return false;
  }
  return true;
}

template <typename V>
bool risesWithin(const V* curve, unsigned count, std::int64_t tolerance) {
  if (!curve || count == 0) return false;
  std::int64_t p = std::max<std::int64_t>(std::int64_t(curve[0]) - tolerance, 0);
  for (unsigned i = 1; i < count; ++i) {
    const std::int64_t v = curve[i];
    if (v < p) return false;
    p = std::max<std::int64_t>(v - tolerance, 0);
  }
  return true;
}

template <typename Out, typename V>
Out* invert(const V* curve, std::uint64_t count, std::uint64_t n) {
  auto* out = static_cast<Out*>(CoTaskMemAlloc((n + 1) * sizeof(Out)));
  if (!out) return out;
  // Without a curve every target maps to index 0 rather than to whatever the block held.
  if (!curve || count == 0) {
    std::fill_n(out, n + 1, Out(0));
    return out;
  }
  for (std::uint64_t i = 0; i <= n; ++i) {
    std::uint64_t j = 0;
    while (j < count && curve[j] < i) ++j;
    if (j == count) {
      out[i] = Out(count - 1);
    } else if (curve[j] == i || j == 0) {
      out[i] = Out(j);
    } else {
      out[i] = Out(curve[j] - i >= i - curve[j - 1] ? j - 1 : j);
    }
  }
  return out;
}

}  // namespace

bool CheckCurveForIncrease(const unsigned short* curve, unsigned short count) { return rises(curve, count); }
bool CheckCurveForIncrease(const unsigned* curve, unsigned short count) { return rises(curve, count); }
bool CheckCurveForIncrease(const unsigned short* curve, unsigned short count, unsigned short tolerance) {
  return risesWithin(curve, count, tolerance);
}
bool CheckCurveForIncrease(const unsigned* curve, unsigned short count, unsigned tolerance) {
  return risesWithin(curve, count, tolerance);
}

unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy(const unsigned short* curve, unsigned short count,
                                                      unsigned short n) {
  return invert<unsigned short>(curve, count, n);
}
unsigned* ConvertConstantlyRisingCurve_Fx_To_Fy(const unsigned* curve, unsigned count, unsigned n) {
  return invert<unsigned>(curve, count, n);
}
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy(const unsigned* curve, unsigned count, unsigned short n) {
  return invert<unsigned short>(curve, count, n);
}
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(const unsigned short* curve, unsigned short count,
                                                                unsigned short n) {
  return invert<unsigned short>(curve, count, n);
}
unsigned* ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(const unsigned* curve, unsigned count, unsigned n) {
  return invert<unsigned>(curve, count, n);
}
unsigned short* ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(const unsigned* curve, unsigned count,
                                                                unsigned short n) {
  return invert<unsigned short>(curve, count, n);
}
