#pragma once
// Error numbers of the line filter run.
namespace veyra::filter::err {
// The user stopped the run through its progress.
inline constexpr int Cancelled = 2;
// A wait of the run on its events failed, or a sub-thread could not signal its end.
inline constexpr int WaitFailed = 4573;
// A sub-thread stopped because another one failed; never the run's own error.
inline constexpr int AbortedByOther = 4579;
}  // namespace veyra::filter::err
