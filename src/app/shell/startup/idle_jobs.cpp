#include "app/shell/startup/idle_jobs.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/log_hook.h"

namespace veyra::app {

IdleJobs::IdleJobs() {
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (!runNext()) timer_.stop();
  });
}

IdleJobs::~IdleJobs() { clear(); }

bool IdleJobs::add(IIdleObject* job) {
  if (!job || std::ranges::any_of(jobs_, [&](const ComPtr<IIdleObject>& j) { return j.Get() == job; })) return false;
  jobs_.emplace_back(job);
  if (QCoreApplication::instance()) timer_.start();
  return true;
}

bool IdleJobs::remove(IIdleObject* job) {
  const auto it = std::ranges::find_if(jobs_, [&](const ComPtr<IIdleObject>& j) { return j.Get() == job; });
  if (it == jobs_.end()) return false;
  const int at = static_cast<int>(it - jobs_.begin());
  const ComPtr<IIdleObject> gone = std::move(*it);  // released after the list changed
  jobs_.erase(it);
  if (at <= position_) --position_;
  if (jobs_.empty()) position_ = -1;
  return true;
}

bool IdleJobs::runNext() {
  if (jobs_.empty()) return false;
  position_ = (position_ + 1) % count();
  // Held for the call: the job may remove itself (or others) while it runs.
  const ComPtr<IIdleObject> job = jobs_[static_cast<std::size_t>(position_)];
  bool again = false;
  try {
    again = job->Execute(0);
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Idle object processing failed !"));
  }
  if (!again) remove(job.Get());
  return !jobs_.empty();
}

void IdleJobs::clear() {
  timer_.stop();
  std::vector<ComPtr<IIdleObject>> gone;
  gone.swap(jobs_);
  position_ = -1;
}

}  // namespace veyra::app
