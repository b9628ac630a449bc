#pragma once
// The process-wide services the plug-in base calls, fetched from the service registry on
// every use, so that a command object may be called from any thread.
#include "framework/interfaces/coord.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"

namespace veyra::plugin {

// The settings store (created when none is published yet); throws CVeyraException 7 when
// there is none.
ComPtr<IGeneralSettings> settingsStore();
// The settings store's edit settings, or null without a store (a caller keeps its defaults).
ComPtr<IEditSettings> editSettings();
// The published progress manager, or null.
ComPtr<IProgress> progressManager();
// The published text manager (never created here), or null.
ComPtr<ITextManager> textManager();
// A fresh coordinate pair; throws CVeyraException when the pool has none to give.
ComPtr<ICoordPair> coordPair();

}  // namespace veyra::plugin
