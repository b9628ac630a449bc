#include "block_turns_p.h"

#include <climits>

#include "framework/filter/error_numbers.h"
#include "framework/filter/filter_shared_state.h"
#include "framework/veyra_exception.h"

namespace veyra::tintwise {
namespace {
constexpr DWORD kAbortPollMs = 50;
}

void BlockTurns::Start(unsigned int W, unsigned int R) {
  W_ = static_cast<int>(std::min<unsigned int>(W, INT_MAX));
  R_ = static_cast<int>(std::clamp<unsigned int>(R, 1, INT_MAX));
  first_.store(0);
  last_.store(-1);
  remaining_.store(0);
  done_.set();
}

void BlockTurns::Wait(Event& event, const CFilterSharedState* aborted) {
  while (!event.wait(kAbortPollMs)) ThrowIfAborted(aborted);
}

void BlockTurns::ThrowIfAborted(const CFilterSharedState* aborted) {
  if (aborted && aborted->IsAborted()) VEYRA_THROW(filter::err::AbortedByOther);
}

}  // namespace veyra::tintwise
