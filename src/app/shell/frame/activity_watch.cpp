/*
 * Filters the whole application's events and reports the seconds between activities to the time
 * registration. Input reports the time since lastActivity_; other events set idle_ once ten
 * seconds have passed since lastCheck_. No timer runs here, so idleness is noticed only when an
 * event arrives.
 */
#include "activity_watch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <cstdlib>

#include "framework/interfaces/time_registration.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {

ActivityWatch::ActivityWatch(QObject* parent, Clock clock)
    : QObject(parent),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); })),
      lastActivity_(clock_()) {
  QCoreApplication::instance()->installEventFilter(this);
}

ActivityWatch::~ActivityWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool ActivityWatch::isActivity(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate: return true;
    case QEvent::MouseMove: {
      const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      // position_ stays at the last counted place, so slow steps add up: 2 and 2 pixels make 4,
      // which counts.
      return std::abs(at.x() - position_.x()) > 3 || std::abs(at.y() - position_.y()) > 3;
    }
    default: return false;
  }
}

bool ActivityWatch::eventFilter(QObject*, QEvent* event) {
  const long long now = clock_();
  if (isActivity(event)) {
    if (auto* mouse = dynamic_cast<QSinglePointEvent*>(event)) position_ = mouse->globalPosition().toPoint();
    // Unless idle_, activity within 2 seconds leaves lastActivity_ alone and its time goes into
    // the next report: after 100, keys at 101 and 102 give one report of 2.
    if (std::llabs(now - lastActivity_) >= 2 || idle_) {
      ComPtr<ITimeRegistration> registration;
      DllGetTimeReg(registration.ReleaseAndGetAddressOf());
      if (registration) {
        const HRESULT hr = registration->RegisterActivity(int(now - lastActivity_), QStringLiteral("ACTIVE"));
        if (FAILED(hr) && hr != E_NOTIMPL)
          VEYRA_LOG(
              LogLevel::Warning,
              QStringLiteral("Warning: The time registration refused an activity (0x%1).").arg(quint32(hr), 0, 16));
      }
      lastActivity_ = lastCheck_ = now;
      idle_ = false;
    }
    return false;
  }
  if (std::llabs(now - lastCheck_) >= 10) {
    // Moving lastActivity_ too leaves the idle time out: activity at 100, this check at 110 and a
    // key at 113 report 3, not 13.
    lastCheck_ = lastActivity_ = now;
    idle_ = true;
  }
  return false;
}

}  // namespace veyra::shell
