#pragma once
// The lock the header, the containers and the models of one design share, and the
// condition on which borrowers of lent lines wait. It is re-entrant; a wait releases it
// completely, however deep the waiter holds it, so that a borrower never waits while
// holding what the lender needs to give its line back.
//
// Taking and giving back the lock is a plain mutex's: the owner and depth are the owner's
// own, so a contended lock costs one futex hand-over, not a wake of every thread that
// waits for it. Only borrowers waiting for a line sleep on the condition.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace veyra::models {

class DesignLock {
 public:
  void lock();
  void unlock();
  bool try_lock();
  bool heldByThisThread() const;

  // Called with the lock held: releases it, sleeps until a line is given back (or the
  // given-back count moved since the caller last looked), and takes it again at the same
  // depth.
  void waitForReturnedLine();
  // Called with the lock held, whenever a lent line comes back.
  void lineReturned();

 private:
  std::mutex held_;
  // Written by the holder only; read by any thread to tell whether it is the holder.
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // the holder's

  std::mutex returns_;  // taken after held_, never before it
  std::condition_variable returned_;
  std::atomic<std::uint64_t> returnedCount_{0};
  // Borrowers that let the lock go to wait for a line. A waiter counts itself in before it
  // lets the lock go, and lines come back under the lock: a return that sees none waiting
  // has nobody to wake and takes no mutex.
  std::atomic<int> waiting_{0};
};

}  // namespace veyra::models
