#pragma once
// Idle work of components: each registered job is called in turn from a zero-timeout timer
// while any job asks to be called again; a job that answers 0 (or fails) is removed.
#include <QTimer>
#include <vector>

#include "framework/interfaces/veyra_app_class.h"
#include "platform/com_ptr.h"

namespace veyra::app {

class IdleJobs {
 public:
  IdleJobs();
  ~IdleJobs();
  IdleJobs(const IdleJobs&) = delete;
  IdleJobs& operator=(const IdleJobs&) = delete;

  bool add(IIdleObject* job);     // false when already registered
  bool remove(IIdleObject* job);  // false when not registered
  int count() const { return static_cast<int>(jobs_.size()); }
  // Calls the next job once; true while jobs remain.
  bool runNext();
  void clear();

 private:
  std::vector<ComPtr<IIdleObject>> jobs_;
  int position_ = -1;  // the job called last
  QTimer timer_;
};

}  // namespace veyra::app
