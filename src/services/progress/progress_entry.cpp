#include "progress_entry_p.h"

#include <algorithm>

namespace veyra::progress {

namespace {
constexpr int kTextFinished = 8, kTextFailed = 9, kTextFinishing = 10, kTextEstimating = 11;
constexpr int kTextStopping = 17, kTextStoppedWithError = 18;
}  // namespace

std::uint16_t frameValue(const SubThread& t, int v) {
  const int percent = std::clamp(v, 0, 100);
  const std::uint16_t span = static_cast<std::uint16_t>(t.frameEnd - t.frameStart);
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(span * percent / 100) + t.frameStart);
}

int overallProgress(const ProgressEntry& e) {
  const bool slowest = e.has(Flag_DisplaySlowest);
  int p = slowest ? 100 : 0;
  for (const SubThread& t : e.threads) p = slowest ? std::min<int>(p, t.value) : std::max<int>(p, t.value);
  return p;
}

int advanceEstimate(ProgressEntry& e) {
  const bool ended = e.has(Flag_Ended);
  if (e.has(Flag_StopRequested)) return e.has(Flag_EndedWithError) ? kTextStoppedWithError : kTextStopping;
  if (e.has(Flag_EndedWithError)) return kTextFailed;
  const int p = overallProgress(e);
  if (p <= 0) return ended ? kTextFinished : kTextEstimating;
  if (!e.has(Flag_EstimateStarted)) {
    e.startTime = e.estimateTime = e.lastUpdate;
    e.set(Flag_EstimateStarted, true);
    return ended ? kTextFinished : kTextEstimating;
  }
  if (e.lastUpdate != e.estimateTime) {
    e.estimateTime = e.lastUpdate;
    const unsigned int elapsed = static_cast<unsigned int>(e.lastUpdate - e.startTime);
    e.remaining = static_cast<int>(elapsed * 100u / static_cast<unsigned int>(p) - elapsed);
  }
  if (ended) return kTextFinished;
  // No time measured since the estimate began is no estimate yet: its remaining 0 read
  // "Finishing ..." at 2 %.
  if (e.estimateTime == e.startTime) return kTextEstimating;
  return e.remaining == 0 ? kTextFinishing : 0;
}

}  // namespace veyra::progress
