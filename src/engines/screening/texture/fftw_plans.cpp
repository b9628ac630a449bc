/*
 * Makes and caches FFTW plans and hands each thread its own aligned line buffers. A lookup first
 * takes the owner's shared lock; on a miss it takes the exclusive lock and then the planner mutex,
 * in that order. Plans are stored as untyped pointers, and the kind in the key decides which
 * precision's function destroys them.
 */
#include "fftw_plans_p.h"

#include <new>

namespace veyra::screening::texture {

namespace {

std::mutex& plannerMutex() {
  static std::mutex m;
  return m;
}

// Plans on scratch arrays of the same alignment as the thread lines; FFTW_ESTIMATE leaves
// them untouched.
void* makePlan(PlanKind kind, int n) {
  const auto count = static_cast<std::size_t>(n);
  switch (kind) {
    case PlanKind::FloatRealToComplex: {
      float* in = fftwf_alloc_real(count);
      fftwf_complex* out = fftwf_alloc_complex(count / 2 + 1);
      fftwf_plan p = in && out ? fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE) : nullptr;
      // The plan outlives its scratch arrays, so it must be run through the new-array calls, never
      // with plain execute.
      fftwf_free(in);
      fftwf_free(out);
      return p;
    }
    case PlanKind::FloatForward: {
      fftwf_complex* in = fftwf_alloc_complex(count);
      fftwf_complex* out = fftwf_alloc_complex(count);
      fftwf_plan p = in && out ? fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE) : nullptr;
      fftwf_free(in);
      fftwf_free(out);
      return p;
    }
    case PlanKind::DoubleForward:
    case PlanKind::DoubleBackward: {
      fftw_complex* io = fftw_alloc_complex(count);
      // Input and output are one array here, so these plans may only run in place; FFTW requires
      // the same placement in the new-array calls.
      const int sign = kind == PlanKind::DoubleForward ? FFTW_FORWARD : FFTW_BACKWARD;
      fftw_plan p = io ? fftw_plan_dft_1d(n, io, io, sign, FFTW_ESTIMATE) : nullptr;
      fftw_free(io);
      return p;
    }
    case PlanKind::DoubleRealToHalfComplex:
    case PlanKind::DoubleHalfComplexToReal: {
      double* io = fftw_alloc_real(count);
      const fftw_r2r_kind k = kind == PlanKind::DoubleRealToHalfComplex ? FFTW_R2HC : FFTW_HC2R;
      fftw_plan p = io ? fftw_plan_r2r_1d(n, io, io, k, FFTW_ESTIMATE) : nullptr;
      fftw_free(io);
      return p;
    }
  }
  return nullptr;
}

bool isFloat(PlanKind kind) { return kind == PlanKind::FloatRealToComplex || kind == PlanKind::FloatForward; }

struct ThreadLinesOwner {
  ThreadLines lines;
  ~ThreadLinesOwner() { release(); }
  void release() {
    fftwf_free(lines.real);
    fftwf_free(lines.complexIn);
    fftwf_free(lines.complexOut);
    fftw_free(lines.doubleReal);
    fftw_free(lines.doubleComplex);
    lines = {};
  }
};

}  // namespace

Plans::~Plans() {
  std::lock_guard g(plannerMutex());
  for (auto& [key, p] : plans_) {
    if (isFloat(key.first))
      fftwf_destroy_plan(static_cast<fftwf_plan>(p));
    else
      fftw_destroy_plan(static_cast<fftw_plan>(p));
  }
}

void* Plans::plan(PlanKind kind, int n) {
  const auto key = std::make_pair(kind, n);
  {
    std::shared_lock read(lock_);
    if (auto it = plans_.find(key); it != plans_.end()) return it->second;
  }
  std::unique_lock g(lock_);
  // Another thread may have made the plan between the two locks; without this second look a
  // duplicate would be planned and then lost, since emplace keeps the old entry.
  if (auto it = plans_.find(key); it != plans_.end()) return it->second;
  void* p = nullptr;
  {
    std::lock_guard planner(plannerMutex());
    p = makePlan(kind, n);
  }
  if (!p) throw std::bad_alloc();
  plans_.emplace(key, p);
  return p;
}

ThreadLines& threadLines(std::size_t n) {
  thread_local ThreadLinesOwner owner;
  ThreadLines& l = owner.lines;
  // A larger request frees the old lines before allocating, so their contents are lost and
  // pointers taken earlier on this thread dangle. With capacity 512, asking for 256 changes
  // nothing and 1024 replaces all five arrays.
  if (l.capacity >= n) return l;
  owner.release();
  l.real = fftwf_alloc_real(n);
  l.complexIn = fftwf_alloc_complex(n);
  l.complexOut = fftwf_alloc_complex(n);
  l.doubleReal = fftw_alloc_real(n);
  l.doubleComplex = fftw_alloc_complex(n);
  if (!l.real || !l.complexIn || !l.complexOut || !l.doubleReal || !l.doubleComplex) {
    owner.release();
    throw std::bad_alloc();
  }
  l.capacity = n;
  return l;
}

}  // namespace veyra::screening::texture
