#pragma once
// The lock the header, the containers and the models of one design share, and the
// condition on which borrowers of lent lines wait. It is re-entrant; a wait releases it
// completely, however deep the waiter holds it, so that a borrower never waits while
// holding what the lender needs to give its line back.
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
  mutable std::mutex state_;
  std::condition_variable changed_;
  std::thread::id owner_;
  int depth_ = 0;
  std::uint64_t returned_ = 0;
  int waiting_ = 0;  // threads asleep on changed_: without them nobody is woken
};

}  // namespace veyra::models
