#pragma once
// The activity watch: every event of the user-interface thread is looked at. Presses, double
// clicks, the wheel, keys, focus changes, window activation and mouse moves of more than 3
// pixels are activity; activity two or more seconds after the last one, or the first after an
// idle mark, is reported to the published time registration ("ACTIVE" and the whole seconds
// since the last report). Any other event ten or more seconds after the last activity or idle
// mark sets the idle mark.
#include <QObject>
#include <QPoint>
#include <functional>

namespace veyra::shell {

class ActivityWatch : public QObject {
 public:
  using Clock = std::function<long long()>;  // whole seconds
  explicit ActivityWatch(QObject* parent, Clock clock = {});
  ~ActivityWatch() override;
  bool idle() const { return idle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isActivity(QEvent* event);
  Clock clock_;
  long long lastActivity_ = 0;
  long long lastCheck_ = 0;  // zero until the first activity or idle mark
  bool idle_ = false;
  QPoint position_{-1, -1};
};

}  // namespace veyra::shell
