/*
 * Reads and changes the tool cursor look held by the shared GCursorManager. Each function passes
 * its step to changeLook, which logs a CVeyraException as a warning, so callers see no error. A
 * getter whose read fails returns the 0 it started with.
 */
#include "tool_cursor_state.h"

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "settings/managers/cursor_manager.h"

namespace veyra::views {
namespace {

constexpr int kCursorTypes = 5;  // arrow, cross, cross hair, circle cross, shape

// The process-wide cursor look; a look that cannot be stored stays in memory.
template <class Change>
void changeLook(Change&& change) {
  try {
    change(*GCursorManager::Instance());
  } catch (const CVeyraException& e) {
    platformLog(LogLevel::Warning, e.sourceFile(), e.line(),
                QStringLiteral("Warning: The cursor look could not be stored (error %1) !").arg(e.errNumber()));
  }
}

}  // namespace

int toolCursorType() {
  int type = 0;
  changeLook([&](GCursorManager& m) { type = m.GetCursorType(); });
  return type;
}

void setToolCursorType(int type) {
  // Out-of-range types fall back to the arrow: -1 and 5 become 0, while 4 is kept.
  if (type < 0 || type >= kCursorTypes) type = 0;
  changeLook([&](GCursorManager& m) { m.SetCursorType(_ECursorType(type)); });
}

void stepToolCursorType() {
  changeLook([](GCursorManager& m) { m.SetNextType(); });
}

void stepToolCursorColour() {
  changeLook([](GCursorManager& m) { m.SetNextColor(); });
}

unsigned int toolCursorColour() {
  unsigned int colour = 0;
  changeLook([&](GCursorManager& m) { colour = unsigned(m.GetColor() & 0xFFFFFF); });
  return colour;
}

}  // namespace veyra::views
