/*
 * Keeps the counters and flags through which sub-threads divide a run among themselves. A range is
 * set first, by InitLineRange for lines or SetObjectRange for objects, and the sub-threads then
 * draw from it under the main lock until GetNextLine or GetNextObjectBlock returns false. After
 * Abort both throw instead. Raising the reorganisation flag makes GetNextLine go through an end
 * phase that lasts until each sub-thread's done counter has risen.
 */
#include "filter_shared_state.h"

#include <algorithm>
#include <climits>

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "plugins/base/filter/error_numbers.h"

namespace veyra {

CFilterSharedState::CFilterSharedState(unsigned int subThreads)
    : done_(std::make_unique<std::atomic<int>[]>(subThreads)), subThreads_(subThreads) {
  ZeroDoneCounters();
}

CFilterSharedState::~CFilterSharedState() { RemovePendingTempModel(); }

void CFilterSharedState::Abort() { abort_.store(true, std::memory_order_release); }

bool CFilterSharedState::IsAborted() const { return aborted(); }

void CFilterSharedState::SetTempModelIndex(short index) {
  std::lock_guard g(mainLock_);
  tempModel_ = index;
}

short CFilterSharedState::GetTempModelIndex() const {
  std::lock_guard g(mainLock_);
  return tempModel_;
}

void CFilterSharedState::SetPendingTempModel(ComPtr<IImageModelContainer> container, short index) {
  std::lock_guard g(mainLock_);
  pendingContainer_ = std::move(container);
  pendingIndex_ = pendingContainer_ ? index : short(-1);
}

// Takes the pair out under the lock and calls the container after releasing it, so no foreign call
// runs with the lock held. A second call, such as the destructor's after the run's own, finds
// nothing left to remove.
void CFilterSharedState::RemovePendingTempModel() {
  ComPtr<IImageModelContainer> container;
  short index = -1;
  {
    std::lock_guard g(mainLock_);
    container = std::move(pendingContainer_);
    std::swap(index, pendingIndex_);
  }
  if (!container || index < 0) return;
  if (FAILED(container->RemoveTemporaryModel(static_cast<unsigned short>(index))))
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Error: The temporary model %1 of a failed filter run could not be removed.").arg(index));
}

bool CFilterSharedState::HasReorgBudget() const { return budget_.load(std::memory_order_acquire) > 0; }

// The subtraction is done in long long, so 5 less 8 gives -3 and is stored as 0 instead of
// wrapping. The lock makes load and store one step among concurrent callers of this method.
void CFilterSharedState::ConsumeReorgBudget(unsigned int n) {
  std::lock_guard g(budgetLock_);
  const long long left = static_cast<long long>(budget_.load(std::memory_order_relaxed)) - n;
  budget_.store(static_cast<int>(std::max<long long>(left, 0)), std::memory_order_release);
}

void CFilterSharedState::SetReorgBudget(long long amount) {
  budget_.exchange(static_cast<int>(std::clamp<long long>(amount, 0, INT_MAX)), std::memory_order_acq_rel);
}

bool CFilterSharedState::IsEndPhase() const { return endPhase_.load(std::memory_order_acquire) != 0; }

void CFilterSharedState::IncrementReorgFlag() { reorgFlag_.fetch_add(1, std::memory_order_acq_rel); }

void CFilterSharedState::IncrementDoneCounter(unsigned int subThread) {
  if (subThread < subThreads_) done_[subThread].fetch_add(1, std::memory_order_acq_rel);
}

void CFilterSharedState::ZeroDoneCounters() {
  for (unsigned int i = 0; i < subThreads_; ++i) done_[i].store(0, std::memory_order_release);
}

bool CFilterSharedState::allDone() const {
  for (unsigned int i = 0; i < subThreads_; ++i)
    if (done_[i].load(std::memory_order_acquire) == 0) return false;
  return true;
}

void CFilterNoOverlapSharedState::InitLineRange(int first, int count) {
  std::lock_guard g(mainLock_);
  firstLine_ = nextLine_ = first;
  // The last line is inclusive: first 10 and count 5 give 14, and a count of 0 or less gives 9, an
  // empty range. The sum is widened so that it cannot overflow before 1 is taken off.
  lastLine_ = static_cast<int>(static_cast<long long>(first) + std::max(count, 0) - 1);
  ZeroDoneCounters();
  endPhase_.store(0, std::memory_order_release);
  reorgFlag_.store(0, std::memory_order_release);
}

int CFilterNoOverlapSharedState::FirstLine() const {
  std::lock_guard g(mainLock_);
  return firstLine_;
}

int CFilterNoOverlapSharedState::LineCount() const {
  std::lock_guard g(mainLock_);
  return lastLine_ - firstLine_ + 1;
}

bool CFilterNoOverlapSharedState::GetNextLine(int* line, char* endPhase) {
  std::lock_guard g(mainLock_);
  if (aborted()) VEYRA_THROW(filter::err::AbortedByOther);
  if (nextLine_ <= lastLine_) {
    *line = nextLine_++;
    *endPhase = IsEndPhase() ? 1 : 0;
    return true;
  }
  // With the lines used up and a reorganisation flagged, the first caller opens the end phase;
  // later callers get true until every done counter is above zero. Without the flag the range just
  // ends.
  if (reorgFlag_.load(std::memory_order_acquire) == 0) {
    *endPhase = IsEndPhase() ? 1 : 0;
    return false;
  }
  if (!IsEndPhase()) {
    endPhase_.store(1, std::memory_order_release);
    *endPhase = 1;
    return true;
  }
  *endPhase = 1;
  return !allDone();
}

void CFilterNoOverlapSharedState::SetObjectRange(int first, int last, short package) {
  std::lock_guard g(mainLock_);
  // Each sub-thread calls this for the package it starts; only the first call may set the range,
  // or a late one would hand out the same objects again.
  if (package == objectPackage_) return;
  objectPackage_ = package;
  objectCount_ = first == -1 ? 0 : last - first + 1;
  lastObject_ = last;
  firstObject_ = nextObject_ = first;
}

bool CFilterNoOverlapSharedState::GetNextObjectBlock(int* start, int* count, int* processedBefore) {
  std::lock_guard g(mainLock_);
  if (aborted()) VEYRA_THROW(filter::err::AbortedByOther);
  // An empty range has nextObject_ at -1, which as unsigned is the highest value; the count test
  // catches the case where the last index is -1 too.
  if (static_cast<unsigned int>(nextObject_) > static_cast<unsigned int>(lastObject_) || objectCount_ <= 0)
    return false;
  *start = nextObject_;
  *count = std::min(10, firstObject_ + objectCount_ - nextObject_);
  *processedBefore = processedBefore_;
  // Objects 5 to 27 go out as 5 to 14, 15 to 24 and 25 to 27; the start still moves on by 10, to
  // 35, which ends the range.
  nextObject_ += 10;
  return true;
}

void CFilterNoOverlapSharedState::SetProcessedObjects(int processed) {
  std::lock_guard g(mainLock_);
  processedBefore_ = processed;
}

void CFilterNoOverlapSharedState::SetIgnoreObjects(char ignore) {
  std::lock_guard g(mainLock_);
  ignoreObjects_ = ignore;
}

char CFilterNoOverlapSharedState::GetIgnoreObjects() const {
  std::lock_guard g(mainLock_);
  return ignoreObjects_;
}

void CFilterNoOverlapSharedState::SetPackageList(std::vector<unsigned short> packages) {
  std::lock_guard g(mainLock_);
  packages_ = std::move(packages);
}

std::size_t CFilterNoOverlapSharedState::PackageCount() const {
  std::lock_guard g(mainLock_);
  return packages_.size();
}

unsigned short CFilterNoOverlapSharedState::GetPackageAt(std::size_t index) const {
  std::lock_guard g(mainLock_);
  return packages_.at(index);
}

}  // namespace veyra
