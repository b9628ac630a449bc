#include "app/shell/startup/paint_cursors.h"

#include "app/shell/frame/tools/cursor_store.h"
#include "app/shell/startup/service_startup.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/text_manager.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"

namespace veyra::app {

namespace {

constexpr int kCursorFileMissing = 4550;
constexpr int kAccessDenied = 5;  // file-exception cause

void usePlainCursor(IBrushletMgr* mgr) { VEYRA_CHECK(mgr->SetSize(kPlainCursorDiameter, kPlainCursorRoundness), mgr); }

// Once per run: the frame's cursor windows find the same file missing.
void warnNoCursors(ITextManager* textManager) { shell::warnNoPredefinedCursors(textManager); }

// The last used cursor of the store, or the plain cursor when the store holds none.
void loadLastCursor(IBrushletMgr* mgr, IPreDefCursor* store, IGeneralSettings* settings) {
  unsigned int categories = 0;
  VEYRA_CHECK(store->GetNrOfCategories(&categories), store);
  std::vector<unsigned int> counts(categories);
  std::uint64_t total = 0;
  for (unsigned int k = 0; k < categories; ++k) {
    VEYRA_CHECK(store->GetNrOfSavedCursors(k, &counts[k]), store);
    total += counts[k];
  }
  if (total == 0) {
    usePlainCursor(mgr);
    VEYRA_CHECK(settings->SetLastCursorNr(0), settings);
    VEYRA_CHECK(settings->SetLastCursorCategory(0), settings);
    return;
  }
  unsigned short nr = 0;
  unsigned int category = 0;
  VEYRA_CHECK(settings->GetLastCursorNr(&nr), settings);
  VEYRA_CHECK(settings->GetLastCursorCategory(&category), settings);
  // The number counts within its own category; a category that is gone or empty falls
  // back to the first cursor of the first category that holds one.
  unsigned int cursor = nr;
  if (category >= categories || counts[category] == 0) {
    category = 0;
    while (counts[category] == 0) ++category;
    cursor = 0;
  }
  cursor = std::min(cursor, counts[category] - 1);
  shell::applyCursor(mgr, shell::readCursor(store, category, cursor));
}

void loadCursorFile(IBrushletMgr* mgr, IGeneralSettings* settings, ITextManager* textManager) {
  QString path;
  VEYRA_CHECK(settings->GetPreDefCursorFile(&path), settings);
  if (path.isEmpty()) VEYRA_THROW(kCursorFileMissing);
  if (!CFileArchiver::FileExists(path)) {
    warnNoCursors(textManager);
    usePlainCursor(mgr);
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: No predefined cursors available. File does not exists !"));
    return;
  }
  ComPtr<IPreDefCursor> store = createServiceObject<IPreDefCursor>(CLSID_PreDefCursor);
  if (!store) {
    usePlainCursor(mgr);
    return;
  }
  shell::loadCursorStore(store.Get(), path);
  loadLastCursor(mgr, store.Get(), settings);
}

}  // namespace

bool startPaintCursors(IGeneralSettings* settings, ITextManager* textManager, ComPtr<IBrushletMgr>& kept) {
  ComPtr<IBrushletMgr> mgr;
  const bool created = runServiceStep("BrushletMgr", [&] {
    mgr = createServiceObject<IBrushletMgr>(CLSID_BrushletMgr);
    if (!mgr) return;
    DllSetBrushletMgr(mgr.Get());
    kept = mgr;
    VEYRA_REQUIRE_IN(settings);
  });
  if (!created || !mgr) return created;
  try {
    loadCursorFile(mgr.Get(), settings, textManager);
    VEYRA_LOG(LogLevel::Success, QStringLiteral("Success: BrushletMgr creation started !"));
    return true;
  } catch (const CVeyraException& e) {
    const QString line = QStringLiteral("Error: Number %1, failed to create BrushletMgr !").arg(e.errNumber());
    if (e.fileExceptionCause() != kAccessDenied) {
      platformLog(LogLevel::Error, e.sourceFile(), e.line(), line);
      return false;
    }
    warnNoCursors(textManager);
    try {
      usePlainCursor(mgr.Get());
    } catch (const CVeyraException&) {
    }
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: No predefined cursors available. File has no permission to "
                                                "write !"));
    platformLog(LogLevel::Error, e.sourceFile(), e.line(), line);
    return true;
  } catch (...) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create BrushletMgr !"));
    return false;
  }
}

}  // namespace veyra::app
