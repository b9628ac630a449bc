/*
 * Reads one cursor's parameters out of a cursor store, hands them to the brush manager, and fills
 * the store from its file. A caller can test the path with preDefCursorFileUsable, then let
 * loadCursorStore fill the store before readCursor asks it for a category and number; applyCursor
 * takes the resulting struct. The only state kept here is the flag behind the missing-cursors
 * warning, shared by the last two functions.
 */
#include "cursor_store.h"

#include <atomic>

#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "tagfile/header_archiver.h"

namespace veyra::shell {
namespace {

constexpr int kNoPredefinedCursors = 13;  // warning
constexpr short kCursorStoreMainId = 22384;
// These two causes mean that there is no file to use; preDefCursorFileUsable passes other causes
// on to its caller.
constexpr int kFileNotFound = 2, kAccessDenied = 5;  // file-exception causes

}  // namespace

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
  // The last six arguments are all unsigned int, so the compiler would not notice two of them
  // swapped. Centre size comes before the tones here, unlike the reading order in readCursor.
  VEYRA_CHECK(mgr->SetParameter(c.cursorType, c.softType, c.diameter, c.roundness, c.angle, c.centreSize, c.centreTone,
                                c.borderTone, c.widthFactor, c.pressureFactor, c.randomFactor),
              mgr);
}

void loadCursorStore(IPreDefCursor* store, const QString& path) {
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(queryInterface(store, tag.ReleaseAndGetAddressOf()), store);
  // The store is only read: the file is never opened for writing.
  CHeaderBinFileArchiver file;
  file.Open(path, FileService_File64, CFile::modeRead);
  VEYRA_CHECK(tag->LookForAndLoad_COM(&file, kCursorStoreMainId, 0, -1), tag.Get());
  file.Close();
}

bool preDefCursorFileUsable(const QString& path) {
  // The file can still vanish between this test and the open below, which is why cause 2 is
  // handled there too.
  if (path.isEmpty() || !CFileArchiver::FileExists(path)) return false;
  try {
    CHeaderBinFileArchiver file;
    file.Open(path, FileService_File64, CFile::modeRead);
    // Nothing is read, so a file with damaged contents still counts as usable; the failure then
    // shows in loadCursorStore.
    file.Close();
    return true;
  } catch (const CVeyraException& e) {
    if (e.fileExceptionCause() == kFileNotFound || e.fileExceptionCause() == kAccessDenied) return false;
    throw;
  }
}

namespace {
std::atomic<bool> warningTold{false};
}

void warnNoPredefinedCursors(ITextManager* texts) {
  // Without a text manager the flag stays unset, so a later call that has one can still warn. The
  // exchange tests and sets in one step, so of several threads only one shows the dialog.
  if (texts && !warningTold.exchange(true)) (void)texts->SetWarningDialog(kNoPredefinedCursors);
}

void forgetNoPredefinedCursorsWarning() { warningTold = false; }

}  // namespace veyra::shell
