#pragma once
// What the sub-threads of one filter run share: the abort flag, the temporary model, the
// hand-out of lines one at a time and of vector objects in blocks of ten, and the pacing
// of memory reorganisation. Values touched outside the main lock are atomic; no lock is
// held across a wait, and no operation takes both locks.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/image_model_container.h"
#include "platform/com_ptr.h"

namespace veyra {

class CFilterSharedState {
 public:
  explicit CFilterSharedState(unsigned int subThreads);
  virtual ~CFilterSharedState();
  CFilterSharedState(const CFilterSharedState&) = delete;
  CFilterSharedState& operator=(const CFilterSharedState&) = delete;

  // Once set, stays set for the rest of the run.
  void Abort();
  bool IsAborted() const;

  void SetTempModelIndex(short index);
  short GetTempModelIndex() const;
  // The temporary copy the leader added and has not yet put in its model's place; the run
  // removes it when it ends without that step. A null container clears it.
  void SetPendingTempModel(ComPtr<IImageModelContainer> container, short index);
  // Removes the pending copy from its container, if any. Called after every sub-thread ended.
  void RemovePendingTempModel();

  bool HasReorgBudget() const;
  // The budget less n, never below 0.
  void ConsumeReorgBudget(unsigned int n);
  void SetReorgBudget(long long amount);
  bool IsEndPhase() const;
  void IncrementReorgFlag();
  void IncrementDoneCounter(unsigned int subThread);
  void ZeroDoneCounters();
  unsigned int SubThreads() const { return subThreads_; }

 protected:
  mutable std::mutex mainLock_;
  std::atomic<int> endPhase_{0};
  std::atomic<int> reorgFlag_{0};
  std::unique_ptr<std::atomic<int>[]> done_;
  bool allDone() const;
  bool aborted() const { return abort_.load(std::memory_order_acquire); }

 private:
  short tempModel_ = -1;
  std::atomic<bool> abort_{false};
  const unsigned int subThreads_;
  std::atomic<int> budget_{0};
  mutable std::mutex budgetLock_;
  ComPtr<IImageModelContainer> pendingContainer_;
  short pendingIndex_ = -1;
};

class CFilterNoOverlapSharedState final : public CFilterSharedState {
 public:
  using CFilterSharedState::CFilterSharedState;

  // Lines first .. first + count - 1; zeroes the done counters and both flags.
  void InitLineRange(int first, int count);
  int FirstLine() const;
  int LineCount() const;
  // Hands out the next line. False: the run over the range is over. True with no line
  // left (endPhase set): the caller does no line and joins the reorganisation barrier.
  // Throws 4579 after an abort.
  bool GetNextLine(int* line, char* endPhase);

  // A new package's object range (first -1: none); the same package again changes nothing.
  void SetObjectRange(int first, int last, short package);
  // Up to ten objects from start; false when the range is used up. Throws 4579 after an abort.
  bool GetNextObjectBlock(int* start, int* count, int* processedBefore);
  void SetProcessedObjects(int processed);
  void SetIgnoreObjects(char ignore);
  char GetIgnoreObjects() const;
  void SetPackageList(std::vector<unsigned short> packages);
  std::size_t PackageCount() const;
  // index < PackageCount().
  unsigned short GetPackageAt(std::size_t index) const;

 private:
  int firstLine_ = 0, lastLine_ = -1, nextLine_ = 0;
  int objectCount_ = 0, nextObject_ = 0, lastObject_ = -1, firstObject_ = 0, processedBefore_ = 0;
  short objectPackage_ = -1;
  char ignoreObjects_ = 1;
  std::vector<unsigned short> packages_;
};

}  // namespace veyra
