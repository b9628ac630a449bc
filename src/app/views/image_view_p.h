#pragma once
// What the image view's parts share: the published settings store and the text manager's
// messages.
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/general_settings.h"
#include "framework/qv_error.h"
#include "platform/com_ptr.h"

namespace veyra::views::detail {

// The mouse flags of a pan drag: the left button with Ctrl, nothing else.
inline constexpr unsigned int kPanFlags = msg::MK_LButton | msg::MK_Control;

// Information message: only part of the design is held in memory.
inline constexpr int kPartlyInMemoryInfo = 22;

// The published settings store, or null.
ComPtr<IGeneralSettings> settings();
// The newest error number of an object's record, 0 without one.
int errorNumberOf(IUnknown* object);

enum class Message { Info, Warning };
// Shows the text manager's message of that number (logged when none is published).
void tell(Message kind, int number);

}  // namespace veyra::views::detail
