#pragma once
// The line applier's Do methods by their number in the interface's order, for the tests and
// the fuzz driver that walk all of them (a table of member pointers trips GCC's bounds check).
#include "framework/interfaces/line_applier.h"

namespace veyra::test::lineops {

inline HRESULT callMethod(ILineApplier* a, int m, ILineData* s, int ss, ILineData* d, int ds, int n,
                          const _BufferApplyPara* p) {
  switch (m) {
    case 0: return a->DoBlend(s, ss, d, ds, n, p);
    case 1: return a->DoBlendDensity(s, ss, d, ds, n, p);
    case 2: return a->DoBlendDensityFlat(s, ss, d, ds, n, p);
    case 3: return a->DoLighter(s, ss, d, ds, n, p);
    case 4: return a->DoDarker(s, ss, d, ds, n, p);
    case 5: return a->Do2Level(s, ss, d, ds, n, p);
    case 6: return a->DoRubber(s, ss, d, ds, n, p);
    default: return a->DoAlphaRubber(s, ss, d, ds, n, p);
  }
}

}  // namespace veyra::test::lineops
