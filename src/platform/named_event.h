#pragma once
// Events that components find by name, as two threads of different components shake
// hands through a named Win32 event: the first to open a name creates the event
// (manual reset, not set); every later opener gets the same one.
#include <QString>
#include <memory>

#include "event.h"

namespace veyra {

std::shared_ptr<Event> openOrCreateNamedEvent(const QString& name);

}  // namespace veyra
