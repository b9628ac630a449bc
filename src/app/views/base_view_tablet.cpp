// The pen of a graphics tablet in the view: its presence in the log at creation, each tablet
// event read into the pen state, the eraser end told to the observers, and the announcements
// of what changed before every message the view handles.
#include <QInputDevice>
#include <QTabletEvent>

#include "app/views/base_view.h"
#include "framework/observer_events.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"

namespace veyra::views {
namespace {

bool hasCapability(const QInputDevice& d, QInputDevice::Capability c) { return d.capabilities().testFlag(c); }

const QInputDevice* firstTablet() {
  for (const QInputDevice* d : QInputDevice::devices())
    if (isTablet(d)) return d;
  return nullptr;
}

PenInput penInputOf(const QTabletEvent& e, const QRect& view, bool captured) {
  PenInput in;
  if (const QPointingDevice* d = e.pointingDevice()) {
    in.device = d->type();
    in.pointer = d->pointerType();
    in.hasPressure = hasCapability(*d, QInputDevice::Capability::Pressure);
  }
  in.pressure = e.pressure();
  in.tangentialPressure = e.tangentialPressure();
  in.xTilt = e.xTilt();
  in.yTilt = e.yTilt();
  in.rotation = e.rotation();
  in.inView = view.contains(e.position().toPoint());
  in.captured = captured;
  return in;
}

}  // namespace

void BaseView::probeTablet() {
  const QInputDevice* tablet = firstTablet();
  if (!tablet) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: No Tablet hardware found !"));
    return;
  }
  if (!hasCapability(*tablet, QInputDevice::Capability::XTilt) ||
      !hasCapability(*tablet, QInputDevice::Capability::YTilt))
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Tablet does NOT supports tilt !"));
  if (!hasCapability(*tablet, QInputDevice::Capability::Pressure))
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Tablet does NOT supports pressure !"));
  if (!hasCapability(*tablet, QInputDevice::Capability::TangentialPressure))
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: Tablet does NOT supports TangentPressure !"));
}

void BaseView::tabletEvent(QTabletEvent* e) {
  e->ignore();
  try {
    takePen(penInputOf(*e, rect(), m_boCapturing != 0));
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Exception during OnTabletPacket() of CVeyraView !"));
  }
}

void BaseView::takePen(const PenInput& in) {
  const PenCursorKind kind = penCursorKindOf(in.device, in.pointer);
  // A new cursor on the tablet: a puck or anything but a pen paints at the plain size.
  if (kind != m_inPenCursorKind) {
    m_inPenCursorKind = kind;
    if (kind != PenCursorStylus && kind != PenCursorAirbrush) SetCursorPressureFactor(1.0f);
  }
  const PenState next = penStateOf(in, kind);
  if (next == m_pen) return;
  const bool eraserTurned = next.erase != m_pen.erase;
  m_pen = next;
  if (!eraserTurned) return;
  unsigned char flag = next.erase ? 1 : 0;
  // The pen has turned whatever the observers make of it; their failure is logged.
  const HRESULT hr = identity_->InformObservers(ObserverEvent_RubberStatusChanged, &flag, 1);
  if (FAILED(hr)) {
    int number = 0;
    identity_->GetError(&number);
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Informing the observers of the eraser end failed (error %1).").arg(number));
  }
}

void BaseView::announcePenChanges() {
  const PenChanges c = announcePen(m_pen, &m_penAnnounced);
  if (c.pressure) OnPressureChanged();
  if (c.orientation) OnOrientationChanged();
  if (c.tangent) OnTangentPressureChanged();
}

}  // namespace veyra::views
