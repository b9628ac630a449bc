#pragma once
// FFTW plans of one owner, made once per length and kind with FFTW_ESTIMATE. FFTW's planner
// is not thread-safe, so every plan is made and destroyed under one process-wide mutex;
// executing a plan is, so the plans run on any thread through the new-array calls, on line
// buffers of the calling thread (fftw_malloc'd, hence aligned like the planning arrays).
#include <fftw3.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace veyra::screening::texture {

enum class PlanKind {
  FloatRealToComplex,  // n floats into n/2 + 1 complex values, out of place
  FloatForward,        // n complex floats, forward (e^-i), out of place
  DoubleForward,       // n complex doubles, in place
  DoubleBackward,
  DoubleRealToHalfComplex,  // r2hc, in place
  DoubleHalfComplexToReal,
};

class Plans {
 public:
  Plans() = default;
  Plans(const Plans&) = delete;
  Plans& operator=(const Plans&) = delete;
  ~Plans();
  // The plan, made on first use; throws std::bad_alloc where FFTW makes none.
  void* plan(PlanKind kind, int n);

 private:
  std::shared_mutex lock_;  // lookups of many threads at once; a new plan alone
  std::map<std::pair<PlanKind, int>, void*> plans_;
};

// The calling thread's work lines, grown to at least n elements.
struct ThreadLines {
  float* real = nullptr;
  fftwf_complex* complexIn = nullptr;
  fftwf_complex* complexOut = nullptr;
  double* doubleReal = nullptr;
  fftw_complex* doubleComplex = nullptr;
  std::size_t capacity = 0;
};
ThreadLines& threadLines(std::size_t n);

}  // namespace veyra::screening::texture
