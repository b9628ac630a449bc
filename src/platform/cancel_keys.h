#pragma once
// The process-wide cancel keys: Esc and Ctrl+Break, as the user-interface thread's key events
// tell them. A long loop asks whether one is down now or was pressed since it last asked.
namespace veyra {

// A cancel key went down (true) or up (false).
void noteCancelKey(bool down);
// Whether a cancel key is down now or went down since the last call.
bool cancelKeyRequested();

}  // namespace veyra
