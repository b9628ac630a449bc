// Saving the whole design into a new file that replaces the old one only once complete,
// the changeable parts into the tag companion, and closing the files.
#include "pattern_p.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>

#include "document/models/tmp_free_list.h"
#include "document/pattern/error_numbers.h"
#include "document/pattern/file_beside_p.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/direct_file_save.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/pattern_save_outcome.h"
#include "platform/byte_names.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"
#include "tagfile/error_numbers.h"

namespace veyra::pattern {

using veyra::models::TmpFreeList;

namespace {

void save(IUnknown* part, CBinFileArchiver* a) {
  if (!part) return;
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(part, &t), part);
  VEYRA_CHECK(t->SaveTagObj_COM(a, VersionToSave_Current), t.Get());
}

// Holds the shared bitmap flag at 1 while the pixel data is written.
class BitmapFlagScope {
 public:
  explicit BitmapFlagScope(long* flag) : flag_(flag) {
    if (flag_) std::atomic_ref<long>(*flag_).store(1);
  }
  ~BitmapFlagScope() {
    if (flag_) std::atomic_ref<long>(*flag_).store(0);
  }
  BitmapFlagScope(const BitmapFlagScope&) = delete;
  BitmapFlagScope& operator=(const BitmapFlagScope&) = delete;

 private:
  long* flag_;
};

// Tells the models, once the save is over, whether the file their lines were written into
// became the design file; otherwise they point back into the previous one.
class SaveOutcome {
 public:
  explicit SaveOutcome(IUnknown* header) {
    if (header) queryInterface(header, outcome_.ReleaseAndGetAddressOf());
  }
  ~SaveOutcome() {
    if (outcome_) outcome_->EndSave(kept_ ? 1 : 0);
  }
  SaveOutcome(const SaveOutcome&) = delete;
  SaveOutcome& operator=(const SaveOutcome&) = delete;
  void keep() { kept_ = true; }

 private:
  ComPtr<IPatternSaveOutcome> outcome_;
  bool kept_ = false;
};

bool sameFile(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

// The design file's records, in the order of the record table: what the open reads from
// the design file and what it takes from the tag companion.
void CPattern::writeDesign(CHeaderBinFileArchiver& out) {
  prepareRecords();
  writeLeadingRecords(out);
  {
    BitmapFlagScope bitmap(bitmapFlag_);
    save(header_.get(), &out);
  }
  writeTrailingRecords(out);
}

void CPattern::prepareRecords() {
  refreshOverview(overview_.Get(), static_cast<IPattern*>(this), false);
  VEYRA_CHECK(raw_->Check(PatternAccess_ReadWrite), raw_.get());
}

void CPattern::writeLeadingRecords(CHeaderBinFileArchiver& out) {
  save(raw_.get(), &out);
  save(comments_.get(), &out);
  save(colorInfo_.Get(), &out);
}

void CPattern::writeTrailingRecords(CHeaderBinFileArchiver& out) {
  save(annotations_.get(), &out);
  save(vectors_.get(), &out);
  save(embedded_.get(), &out);
  save(overview_.Get(), &out);
  // A design without its own polygon gets the default rectangle when it is opened.
  ComPtr<ICoordPolygon> polygon;
  if (polygon_ && SUCCEEDED(polygon_->GetPolygon(polygon.ReleaseAndGetAddressOf())) && polygon)
    save(polygon_.Get(), &out);
  save(autoCut_.Get(), &out);
  save(profile_.get(), &out);
}

// A design written directly into its new file is completed there: no saved design stands
// under its name that a failed save could destroy, and its lines are not written twice.
// The packages stay first; the other records follow them (the open looks records up by
// their ids). A fresh file under another name in its folder (an import's side file) then
// takes the target's place by a rename, so the target is replaced only by a complete design. Anything
// else goes the way of every other save.
bool CPattern::saveInPlace(const QString& target) {
  if (!directFresh_ || !main_.IsOpen() || !header_) return false;
  // A rename stays in its folder (a file system of its own could refuse it).
  if (QFileInfo(target).absolutePath() != QFileInfo(designName()).absolutePath()) return false;
  ComPtr<IDirectFileSave> packages;
  if (FAILED(queryInterface(header_.get(), packages.ReleaseAndGetAddressOf())) || !packages) return false;
  unsigned long long start = 0, end = 0;
  VEYRA_CHECK(packages->GetInPlaceRecord(&start, &end), packages.Get());
  if (end == 0 || start != main_.GetOffsetToFirstTag()) return false;
  prepareRecords();
  VEYRA_CHECK(packages->SaveInPlace(), packages.Get());
  // Whatever an earlier attempt left behind the packages goes first.
  main_.SetLength(end);
  main_.Seek(static_cast<std::int64_t>(end), 0);
  writeLeadingRecords(main_);
  writeTrailingRecords(main_);
  main_.Flush();
  syncToDisk(designName());
  emptyTagCompanion();
  directFresh_ = false;
  if (!sameFile(target, designName())) moveDesignFile(target);
  removeStaleFilesBeside(target);
  return true;
}

// The complete design file becomes target; its companions keep their names until the close.
void CPattern::moveDesignFile(const QString& target) {
  const QString previous = designName();
  main_.Close();
  if (std::rename(QFile::encodeName(previous).constData(), QFile::encodeName(target).constData()) != 0) {
    main_.Open(previous, FileService_File64, kOpenReadWriteDenyWrite);
    VEYRA_THROW_TEXT(veyra::tagfile::err::RenameFailed, target);
  }
  syncFolder(target);
  {
    std::lock_guard g(namesLock_);
    name_ = target;
  }
  main_.Open(target, FileService_File64, kOpenReadWriteDenyWrite);
}

void CPattern::saveComplete(const QString& target) {
  if (saveInPlace(target)) return;
  // A file the direct writing made under another name never held a saved design: once the
  // lines stand in the new file, it goes.
  const QString previous = designName();
  const bool leftover = directFresh_ && !sameFile(previous, target);
  NewFileBeside written{freePathBeside(target)};
  SaveOutcome outcome(header_.get());
  {
    CHeaderBinFileArchiver out;
    out.Open(written.path, FileService_File64, kOpenCreateExclusive);
    writeDesign(out);
    out.Close();
  }
  // A printed page lives until its converter has read it: a crash costs the page, which is
  // printed again, and waiting for the disk cost more than drawing the page.
  if (!printTiff_) syncToDisk(written.path);
  // The companion's copies describe the previous file: they go before the new file takes
  // its place, so a crash never pairs the new file with them.
  emptyTagCompanion();
  // The models now read their lines from the new file.
  if (main_.IsOpen()) main_.Close();
  if (std::rename(QFile::encodeName(written.path).constData(), QFile::encodeName(target).constData()) != 0) {
    main_.Open(written.path, FileService_File64, kOpenReadWriteDenyWrite);
    written.keep = true;
    outcome.keep();  // the lines stand in the new file, which stays the design file
    VEYRA_THROW_TEXT(veyra::tagfile::err::RenameFailed, target);
  }
  written.keep = true;
  outcome.keep();
  directFresh_ = false;
  removeStaleFilesBeside(target);
  {
    std::lock_guard g(namesLock_);
    name_ = target;
  }
  main_.Open(target, FileService_File64, kOpenReadWriteDenyWrite);
  if (leftover) QFile::remove(previous);
  if (sameFile(previous, target)) return;
  moveCompanions(target);
  const char flag = modified_;
  inform(ObserverEvent_PatternChanged, &flag, 1);
}

// The companions follow the design to its new name: left under the old one, they would keep
// that name taken, and the design saved there could not be opened again (nor a new design
// made under it). One that cannot move stays where it is and keeps working.
void CPattern::moveCompanions(const QString& target) {
  CFileArchiver* companions[] = {&tmp_, &tag_};
  const QString moved[] = {target + QStringLiteral(".tmp"), target + QStringLiteral(".tag")};
  QString names[2];
  for (int i = 0; i < 2; ++i) {
    CFileArchiver& a = *companions[i];
    names[i] = a.IsOpen() ? a.GetFilePath() : moved[i];
    if (!a.IsOpen() || sameFile(names[i], moved[i])) continue;
    try {
      a.MoveTo(moved[i]);
      names[i] = moved[i];
    } catch (const CVeyraException& e) {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The companion %1 stays under its name after the design "
                                                  "was saved as %2: %3")
                                       .arg(names[i], target, e.text()));
    }
  }
  std::lock_guard g(namesLock_);
  tmpName_ = names[0];
  tagName_ = names[1];
}

void CPattern::emptyTagCompanion() {
  if (!tag_.IsOpen()) return;
  // Emptied on the disk by an earlier save and written nothing since: another sync would
  // only wait for the disk.
  if (!tagEmptyOnDisk_ || tag_.GetLength() != 0) {
    tagEmptyOnDisk_ = false;
    tag_.SetLength(0);
    tag_.Flush();
    QString tagName;
    GetTagFileName(&tagName);
    syncToDisk(tagName);
    tagEmptyOnDisk_ = true;
  }
  TmpFreeList* places = nullptr;
  if (header_) header_->GetFreeListInTmpFile(&places);
  if (places) places->companionEmptied();
}

HRESULT CPattern::SaveFile(const QString& name) {
  Call call(*this);
  return fileGuard(kInfoSave, __LINE__, [&] {
    const QString target = name.isEmpty() ? designName() : name;
    if (target.isEmpty()) VEYRA_THROW(err::MissingFileName);
    // An alias reaches a file whose name is no text; a save under it would land in the alias's
    // private folder, not in the file.
    if (platform::isNameAlias(target))
      VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed,
                       QStringLiteral("%1: the name is not UTF-8 text, and the design is not written under it")
                           .arg(platform::shownText(target)));
    const bool wasModified = modified_ != 0;
    saveComplete(target);
    // Undo steps end with the save that makes them permanent; a failed save keeps them.
    if (wasModified) resetCommandList(false);
    if (creation_ != CreationMode_None) creation_ = CreationMode_Open;
    access_ = PatternAccess_ReadWrite;
    setModified(0);
    copy3_00(target);
  });
}

// The quick save and every auto-save write the design into its own file, as a save does:
// an answer of success for a save not made would lose the user's work.
HRESULT CPattern::QuickSave() { return SaveFile(QString()); }

HRESULT CPattern::SaveFileAs(const QString& name) {
  Call call(*this);
  return fileGuard(kInfoSave, __LINE__, [&] { copy3_00(name); });
}

void CPattern::copy3_00(const QString& name) {
  // Only a complete copy of this save lets the close delete the design file.
  copy3_00_ = 0;
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  char on = 0;
  if (settings) VEYRA_CHECK(settings->Get3_00Flag(&on), settings.Get());
  if (!on) return;
  QString dir;
  VEYRA_CHECK(settings->Get_3_00_Dir(&dir), settings.Get());
  const QFileInfo info(name);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  VEYRA_CHECK(SaveFileAs_3_00(dir + info.completeBaseName() + QStringLiteral("_3_00") + suffix),
              static_cast<IPattern*>(this));
  copy3_00_ = 1;
}

// The information file: the design file's name with its last character replaced by "h"
// (D.ziz gives D.zih). It is written beside and renamed over the previous one.
HRESULT CPattern::SaveFileInfo() {
  Call call(*this);
  return fileGuard(kInfoSave, __LINE__, [&] {
    const QString design = designName();
    if (design.isEmpty()) VEYRA_THROW(err::MissingFileName);
    const QString target = design.left(design.size() - 1) + QLatin1Char('h');
    NewFileBeside written{freePathBeside(target)};
    {
      CHeaderBinFileArchiver out;
      out.Open(written.path, FileService_File64, kOpenCreateExclusive);
      VEYRA_CHECK(raw_->Check(PatternAccess_ReadWrite), raw_.get());
      save(raw_.get(), &out);
      save(overview_.Get(), &out);
      save(comments_.get(), &out);
      save(colorInfo_.Get(), &out);
      out.Close();
    }
    replaceTarget(written, target);
  });
}
namespace {

// The sub id of the legacy package record, from the pixel type of its first model.
short exportPixelCode(_EPixmapType type) {
  switch (type) {
    case PixmapType_L08Compressed: return 10;
    case PixmapType_L08Expanded: return 0;
    case PixmapType_L12Compressed: return 30;
    case PixmapType_L12Expanded: return 20;
    case PixmapType_TrCCompressed: return 50;
    case PixmapType_TrCExpanded: return 40;
    default: return 0;  // no code is defined for other types
  }
}

// Writes a part under the legacy record ids, then gives it its own ids back, so that a
// later save of the design still writes the current form.
void saveAs(IUnknown* part, CBinFileArchiver* a, short mainID, short subID, short version) {
  if (!part) return;
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(part, &t), part);
  short oldMain = 0, oldSub = 0, oldVersion = 0;
  VEYRA_CHECK(t->GetMainID_COM(&oldMain), t.Get());
  VEYRA_CHECK(t->GetSubID_COM(&oldSub), t.Get());
  VEYRA_CHECK(t->GetVersion_COM(&oldVersion), t.Get());
  struct Restore {
    ITagObject* t;
    short main, sub, version;
    ~Restore() {
      t->SetMainID_COM(main);
      t->SetSubID_COM(sub);
      t->SetVersion_COM(version);
    }
  } restore{t.Get(), oldMain, oldSub, oldVersion};
  VEYRA_CHECK(t->SetMainID_COM(mainID), t.Get());
  if (subID != -1) VEYRA_CHECK(t->SetSubID_COM(subID), t.Get());
  VEYRA_CHECK(t->SetVersion_COM(version), t.Get());
  VEYRA_CHECK(t->SaveTagObj_COM(a, VersionToSave_Current), t.Get());
}

}  // namespace

// The whole design in the legacy layout (Motorola order, 32-bit record lengths) as its
// design file; the file replaces the previous one only once complete. All files close.
HRESULT CPattern::SaveAndCloseExportFile() {
  Call call(*this);
  const HRESULT hr = veyra::comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QString target = designName();
    if (target.isEmpty()) VEYRA_THROW(err::MissingFileName);
    BitmapFlagScope bitmap(bitmapFlag_);
    ComPtr<IImageModelContainer> package0;
    VEYRA_CHECK(GetImageModelContainer(0, package0.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    ComPtr<IImageModel> first;
    VEYRA_CHECK(package0->GetImageModel(first.ReleaseAndGetAddressOf(), 0), package0.Get());
    _EPixmapType type = PixmapType_None;
    VEYRA_CHECK(first->GetPixmapType(&type), first.Get());
    if ((type == PixmapType_TrCCompressed || type == PixmapType_TrCExpanded) && overview_) {
      VEYRA_CHECK(overview_->SetOverviewTRC(this), overview_.Get());
      VEYRA_CHECK(overview_->SetTessarowOverview(), overview_.Get());
    }
    short picture = -1;
    VEYRA_CHECK(package0->GetPicturePosition(&picture), package0.Get());
    access_ = PatternAccess_ReadWrite;
    NewFileBeside written{freePathBeside(target)};
    {
      CHeaderBinFileArchiver out;
      out.SetIntel(false);
      out.Open(written.path, FileService_File64, kOpenCreateExclusive);
      VEYRA_CHECK(raw_->Check(PatternAccess_ReadWrite), raw_.get());
      saveAs(raw_.get(), &out, 600, -1, 100);
      saveAs(package0.Get(), &out, 500, exportPixelCode(type), 100);
      saveAs(overview_.Get(), &out, 1400, -1, 100);
      saveAs(comments_.get(), &out, 600, -1, 101);
      saveAs(colorInfo_.Get(), &out, 200, picture == -1 ? 10 : 20, picture == -1 ? 101 : 100);
      out.Close();
    }
    closeArchivers();
    replaceTarget(written, target);
    QString tmpName, tagName;
    GetTmpFileName(&tmpName);
    GetTagFileName(&tagName);
    if (!tmpName.isEmpty()) QFile::remove(tmpName);
    if (!tagName.isEmpty()) QFile::remove(tagName);
  });
  if (FAILED(hr)) closeArchivers();
  return hr;
}

HRESULT CPattern::SaveVariableTags() {
  VEYRA_COM_TRY
  Call call(*this);
  long* flag = bitmapFlag_;
  if ((flag && std::atomic_ref<long>(*flag).load() == 1) || !tag_.IsOpen()) return S_OK;
  tagEmptyOnDisk_ = false;
  if (tag_.GetLength() > 0) {
    ComPtr<ITagObject> t;
    VEYRA_CHECK(queryInterface(colorInfo_.Get(), &t), colorInfo_.Get());
    VEYRA_CHECK(t->LookFor_COM(&tag_, 1), t.Get());
  } else {
    tag_.Seek(0, 0);
    save(comments_.get(), &tag_);
    save(annotations_.get(), &tag_);
    save(vectors_.get(), &tag_);
    save(embedded_.get(), &tag_);
  }
  // The lines the header points to in the temporary companion go to disk before it does.
  if (tmp_.IsOpen()) tmp_.Flush();
  // Until the new tables stand, the places the previous ones name stay untouched.
  TmpFreeList* places = nullptr;
  if (header_) header_->GetFreeListInTmpFile(&places);
  if (places) places->companionWriting();
  bool described = false;
  struct Settle {
    TmpFreeList* places;
    const bool& described;
    ~Settle() {
      if (places) places->companionWritten(described);
    }
  } settle{places, described};
  save(colorInfo_.Get(), &tag_);
  save(header_.get(), &tag_);
  // Shorter tables than last time leave no tail of the old ones behind.
  tag_.SetLength(tag_.GetPosition());
  // Whole on the disk once this returns: an interrupted run is taken up from it.
  tag_.Flush();
  described = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The design file's header names the release that wrote it (ten bytes at offset 14): the
// text of 3.00 or of an older release, or the mark of the 3.00 form ("s" in the tenth byte)
// that a copy in that form carries.
bool CPattern::designFileIsOld() {
  constexpr std::int64_t kVersionAt = 14;
  char v[10] = {};
  if (main_.GetLength() < kVersionAt + sizeof v) return false;
  main_.Seek(kVersionAt, 0);
  if (main_.LoadBuffer(v, sizeof v) != sizeof v) return false;
  if (v[9] == 's') return true;
  return v[0] == ' ' && ((v[1] == '3' && v[3] == '0' && v[4] == '0') || v[1] == '2' || v[1] == '1');
}

HRESULT CPattern::CloseFile(char) {
  VEYRA_COM_TRY
  Call call(*this);
  creation_ = CreationMode_None;
  informValidity();
  if (!tmp_.IsOpen()) return S_OK;
  if (loadMode_ != LoadModelMode_NoLoad) resetCommandList(true);
  // A user's file of 3.00 or older is never removed by closing.
  if (main_.IsOpen() && designFileIsOld()) copy3_00_ = 0;
  QString tmpName, tagName;
  GetTmpFileName(&tmpName);
  GetTagFileName(&tagName);
  closeArchivers();
  if (!tmpName.isEmpty()) QFile::remove(tmpName);
  if (!tagName.isEmpty()) QFile::remove(tagName);
  if (shape_) {
    ComPtr<IMemorySettings> memory;
    const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
    if (settings && SUCCEEDED(queryInterface(settings.Get(), &memory)) && memory)
      VEYRA_CHECK(memory->SetLastCopyPart(designName()), memory.Get());
  }
  setModified(0);
  reopen_ = ReopenFileMode_FileClosed;
  loadMode_ = LoadModelMode_MatchToMemory;
  char remove = 0;
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  if (copy3_00_ && settings && SUCCEEDED(settings->GetDelete_3_50_File(&remove)) && remove) QFile::remove(designName());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
