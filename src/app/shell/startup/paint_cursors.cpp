#include "app/shell/startup/paint_cursors.h"

#include "app/shell/startup/service_startup.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/text_manager.h"
#include "platform/log_hook.h"
#include "services/presker/service_registry.h"
#include "tagfile/header_archiver.h"

namespace veyra::app {

namespace {

constexpr int kNoPredefinedCursors = 13;  // warning
constexpr int kCursorFileMissing = 4550;
constexpr int kAccessDenied = 5;  // file-exception cause
constexpr short kCursorStoreMainId = 22384;

// One stored cursor, by the names of the paint-cursor manager's parameters.
struct CursorParameters {
  _EBodyType cursorType = BodyType_Ellipse;
  _ESoftType softType = SoftType_Linear;
  unsigned int diameter = 0;
  unsigned int roundness = 100;
  double angle = 0;
  unsigned int centreSize = 0;
  unsigned int centreTone = 0;
  unsigned int borderTone = 0;
  unsigned int widthFactor = 0;
  unsigned int pressureFactor = 0;
  unsigned int randomFactor = 0;
};

CursorParameters readCursor(IPreDefCursor* store, unsigned int category, unsigned int nr) {
  CursorParameters c;
  VEYRA_CHECK(store->GetCursorType(category, nr, &c.cursorType), store);
  VEYRA_CHECK(store->GetSoftType(category, nr, &c.softType), store);
  VEYRA_CHECK(store->GetDiameter(category, nr, &c.diameter), store);
  VEYRA_CHECK(store->GetRoundness(category, nr, &c.roundness), store);
  VEYRA_CHECK(store->GetAngle(category, nr, &c.angle), store);
  VEYRA_CHECK(store->GetWidthF(category, nr, &c.widthFactor), store);
  VEYRA_CHECK(store->GetPressF(category, nr, &c.pressureFactor), store);
  VEYRA_CHECK(store->GetCenterTone(category, nr, &c.centreTone), store);
  VEYRA_CHECK(store->GetBorderTone(category, nr, &c.borderTone), store);
  VEYRA_CHECK(store->GetCenterSize(category, nr, &c.centreSize), store);
  VEYRA_CHECK(store->GetRandomF(category, nr, &c.randomFactor), store);
  return c;
}

void applyCursor(IBrushletMgr* mgr, const CursorParameters& c) {
  VEYRA_CHECK(mgr->SetParameter(c.cursorType, c.softType, c.diameter, c.roundness, c.angle, c.centreSize, c.centreTone,
                                c.borderTone, c.widthFactor, c.pressureFactor, c.randomFactor),
              mgr);
}

void usePlainCursor(IBrushletMgr* mgr) { VEYRA_CHECK(mgr->SetSize(kPlainCursorDiameter, kPlainCursorRoundness), mgr); }

void warnNoCursors(ITextManager* textManager) {
  if (textManager) (void)textManager->SetWarningDialog(kNoPredefinedCursors);
}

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
  applyCursor(mgr, readCursor(store, category, cursor));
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
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(queryInterface(store.Get(), tag.ReleaseAndGetAddressOf()), store.Get());
  // Start-up only reads the store: the file is never opened for writing.
  CHeaderBinFileArchiver file;
  file.Open(path, FileService_File64, CFile::modeRead);
  VEYRA_CHECK(tag->LookForAndLoad_COM(&file, kCursorStoreMainId, 0, -1), tag.Get());
  loadLastCursor(mgr, store.Get(), settings);
  file.Close();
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
