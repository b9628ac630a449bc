#pragma once
// The protect-mark clipboard: the process-wide holder of copied protect marks. Nothing is
// copied into it yet; it exists so that the components that will use it find it published.
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::app {

class CProtectMarkClipboard : public ComObject<CProtectMarkClipboard, IProtectMarkClipboard, CQVErrorImpl> {};

}  // namespace veyra::app
