// Opening a design file into the pattern, its companions beside it or in the scratch folder.
#include "pattern_p.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "document/models/tmp_free_list.h"
#include "document/pattern/error_numbers.h"
#include "document/pattern/file_beside_p.h"
#include "document/pattern/pattern_parts_p.h"
#include "document/pattern/record_places_p.h"
#include "framework/catching.h"
#include "funclib/design_utils/model_queries_design.h"
#include "platform/log_hook.h"
#include "services/service_registry/registered_project.h"
#include "tagfile/error_numbers.h"
#include "tagfile/tag_file_object.h"

namespace veyra::pattern {

using veyra::models::TmpFreeList;

namespace {

// A design opened for its pixels alone takes the default project of the published time
// registration; a registration that names none (E_NOTIMPL) leaves the file's.
void takeDefaultProject(IRawData* raw) {
  if (const auto project = registeredProject(RegisteredProject::Default))
    VEYRA_CHECK(raw->SetProjectIdentification(*project), raw);
}

ComPtr<ITagObject> tagOf(IUnknown* p) {
  ComPtr<ITagObject> t;
  VEYRA_REQUIRE_IN(p);
  VEYRA_CHECK(queryInterface(p, &t), p);
  return t;
}

// From the place the open's walk found, or by looking the record up where it has none.
void load(IUnknown* part, CBinFileArchiver* a, RecordId id, const RecordPlaces& places) {
  ComPtr<ITagObject> t = tagOf(part);
  const std::optional<std::uint64_t> at = places.find(a, id);
  if (!at) {
    VEYRA_CHECK(t->LookForAndLoad_COM(a, id.mainID, id.subID, -1), t.Get());
  } else if (*at == RecordPlaces::kNone) {
    VEYRA_THROW_TEXT(veyra::tagfile::err::TagNotFound, a->GetFileName());
  } else {
    a->Seek(static_cast<std::int64_t>(*at), 0, false);
    VEYRA_CHECK(t->LoadTagObj_COM(a), t.Get());
  }
}

// Loads a part that may be missing; any other failure goes on.
bool loadOptional(IUnknown* part, CBinFileArchiver* a, RecordId id, const RecordPlaces& places) {
  try {
    load(part, a, id, places);
    return true;
  } catch (const CVeyraException& e) {
    if (e.errNumber() == veyra::tagfile::err::TagNotFound) return false;
    throw;
  }
}

bool ignoringFailure(IUnknown* part, CBinFileArchiver* a, RecordId id, const RecordPlaces& places) {
  try {
    load(part, a, id, places);
    return true;
  } catch (const CVeyraException&) {
    return false;
  }
}

// A cut or damaged design file fails before anything is taken from it.
// The refusal names the record that breaks the chain, as a record's own load does.
void checkRecordChain(CBinFileArchiver* a, RecordPlaces& places, std::uint64_t first) {
  if (!places.walk(a, first))
    VEYRA_THROW_TEXT(veyra::tagfile::err::TagBeyondFile,
                     QStringLiteral("%1: %2").arg(a->GetFileName(), places.broken()));
}

// Companions left by a run that ended and that do not fit the design file are kept under a
// free name beside themselves, never deleted: their lines may still be wanted by hand.
QStringList setAside(const QStringList& companions) {
  QStringList moved;
  for (const QString& path : companions) {
    if (path.isEmpty() || !QFileInfo::exists(path)) continue;
    QString to;
    for (int n = 1; to.isEmpty() || QFileInfo::exists(to); ++n) to = QStringLiteral("%1.aside%2").arg(path).arg(n);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(to).constData()) != 0)
      VEYRA_THROW_TEXT(veyra::tagfile::err::RenameFailed, path);
    moved << to;
  }
  return moved;
}

// A design with separations opens showing them; one that carries a texture mapping scene
// keeps showing its picture, which the scene is made from.
unsigned short openingBlendOpacity(IColorInfo* info, IZizEmbeddedObjList* embedded, unsigned short package) {
  unsigned short screens = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(package, &screens), info);
  if (screens < 2) return 0;
  ComPtr<IZizEmbeddedObject> scene;
  unsigned int index = 0xFFFFFFFF;
  if (embedded)
    VEYRA_CHECK(embedded->FindObject(0, kKeepOpacityObjectClass, scene.ReleaseAndGetAddressOf(), &index), embedded);
  if (index == 0xFFFFFFFF) return 10;
  char found = 0;
  VEYRA_CHECK(info->SetToggleStatusForPicture(0, SelectStatus_On, 0, &found), info);
  return 0;
}

}  // namespace

// The screens shown alone (10) would hide the objects the picture holds: such a design opens
// with both, the picture beneath the screens (no blend).
unsigned short CPattern::shownAtOpening(unsigned short opacity) {
  if (opacity != 10) return opacity;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(GetImageModelContainer(currentPackage_, container.ReleaseAndGetAddressOf()),
              static_cast<IPattern*>(this));
  short picture = -1;
  if (container) VEYRA_CHECK(container->GetPicturePosition(&picture), container.Get());
  if (picture < 0 || !AnyVectorInModel(vectors_.get(), static_cast<unsigned short>(picture), currentPackage_))
    return opacity;
  return kNoBlendOpacity;
}

HRESULT CPattern::CreateFile() { return OpenFile(PatternAccess_Create); }

HRESULT CPattern::OpenFile(_EPatternAccess access) {
  Call call(*this);
  return fileGuard(access == PatternAccess_Create ? kInfoOpenForCreation : kInfoOpen, __LINE__,
                   [&] { openProcedure(access, true); });
}

HRESULT CPattern::OpenFileWithoutBitmap(_EPatternAccess access) {
  loadMode_ = LoadModelMode_NoLoad;
  return OpenFile(access);
}

HRESULT CPattern::OpenFileWithVariableModelSize(_EPatternAccess access, _ELoadModelMode mode) {
  loadMode_ = mode;
  return OpenFile(access);
}

HRESULT CPattern::OpenFileForPrintToTiff(_EPatternAccess access) {
  Call call(*this);
  printTiff_ = 1;
  return fileGuard(access == PatternAccess_Create ? kInfoOpenForCreation : kInfoOpen, __LINE__,
                   [&] { openProcedure(access, false); });
}

// The descriptive parts only, from a design file others may be writing (without taking part
// in the file's sharing, which a writer may hold exclusively); the creation mode, the
// validity and the companions stay as they are.
HRESULT CPattern::FastOpenFile() {
  Call call(*this);
  return fileGuard(kInfoOpen, __LINE__, [&] {
    access_ = PatternAccess_Read;
    if (main_.IsOpen()) closeArchivers();
    if (designName().isEmpty()) return;
    main_.Open(designName(), FileService_File64, kOpenReadUnlocked);
    struct CloseAlways {
      CHeaderBinFileArchiver& a;
      ~CloseAlways() {
        if (a.IsOpen()) a.Close();
      }
    } close{main_};
    RecordPlaces places;
    checkRecordChain(&main_, places, main_.GetOffsetToFirstTag());
    if (!raw_) raw_ = CFinalDestroyPtr<IRawData>(create<IRawData>(rawDataClass_));
    if (!veyra::tolerating(CVeyraException::NotConvertibleTo8Bit,
                           [&] { load(raw_.get(), &main_, kRawDataRecord, places); })) {
      stringConversionError_ = 1;
    }
    endColorInfo();
    newColorInfo();
    packages_ = 1;
    const ComPtr<ITagObject> info = tagOf(colorInfo_.Get());
    VEYRA_CHECK(info->SetVersion_COM(-1), info.Get());
    VEYRA_CHECK(info->LookFor_COM(&main_, 1), info.Get());
    VEYRA_CHECK(info->FastLoadTagObj_COM(&main_), info.Get());
    if (!overview_) overview_ = create<IOverview>(CLSID_Overview);
    ignoringFailure(overview_.Get(), &main_, kOverviewRecord, places);
    if (!comments_) comments_ = CFinalDestroyPtr<IComments>(create<IComments>(CLSID_Comments));
    if (ignoringFailure(comments_.get(), &main_, kCommentsRecord, places)) {
      char failed = 0;
      if (SUCCEEDED(comments_->IsErrStringConversion(&failed)) && failed) stringConversionError_ = 1;
    }
    createLists();
    loadOptional(embedded_.get(), &main_, kEmbeddedObjRecord, places);
  });
}

void CPattern::openDesignFile() {
  const auto openRead = [this] {
    nameCompanions(designName());
    main_.Open(designName(), FileService_File64, kOpenReadDenyWrite);
  };
  try {
    if (access_ == PatternAccess_ReadWrite)
      main_.Open(designName(), FileService_File64, kOpenReadWriteDenyWrite);
    else
      openRead();
  } catch (const CVeyraException& e) {
    if (e.fileExceptionCause() != kCauseAccessDenied) throw;
    access_ = PatternAccess_Read;
    openRead();
  }
}

// True when an existing companion was opened.
bool CPattern::openCompanion(CBinFileArchiver& a, const QString& path, bool existing) {
  try {
    a.Open(path, FileService_File64, existing ? kOpenReadWriteDenyWrite : kOpenCreateReadWriteDenyWrite);
    return existing;
  } catch (const CVeyraException& e) {
    if (existing && e.errNumber() == veyra::tagfile::err::FileNotFound) return false;
    if (existing || e.fileExceptionCause() != kCauseAccessDenied) throw;
  }
  access_ = PatternAccess_Read;
  nameCompanions(designName());
  QString moved;
  (&a == &tmp_ ? GetTmpFileName(&moved) : GetTagFileName(&moved));
  a.Open(moved, FileService_File64, kOpenCreateReadWriteDenyWrite);
  return false;
}

// Companions this open creates are listed in created, so that a failed open can take them away.
void CPattern::openCompanions(bool* tmpExisted, QStringList* created) {
  QString tmpName, tagName;
  GetTmpFileName(&tmpName);
  *tmpExisted = openCompanion(tmp_, tmpName, true);
  if (!tmp_.IsOpen()) {
    openCompanion(tmp_, tmpName, false);
    if (tmp_.IsOpen()) *created << tmp_.GetFilePath();
  }
  GetTagFileName(&tagName);
  if (openCompanion(tag_, tagName, true)) {
    if (tag_.GetLength() > 0 || tmp_.GetLength() > 0) modified_ = 1;
  } else {
    GetTagFileName(&tagName);
    openCompanion(tag_, tagName, false);
    if (tag_.IsOpen()) *created << tag_.GetFilePath();
  }
}

void CPattern::openProcedure(_EPatternAccess access, bool progress) {
  // Set while the changeable parts come from the tag companion: a failure then means the
  // companions do not describe the design file, which still opens as it was saved.
  bool fromCompanions = false;
  const auto attempt = [&] {
    fromCompanions = false;
    creation_ = CreationMode_None;
    informValidity();
    if (main_.IsOpen()) closeArchivers();
    access_ = access;
    if (designName().isEmpty()) VEYRA_THROW(err::MissingFileName);
    // A failed open closes the files and takes away only the companions it made itself:
    // companions it found may hold the lines of an interrupted run.
    struct CloseOnFailure {
      CPattern* p;
      QStringList created;
      ~CloseOnFailure() {
        if (!p) return;
        p->closeArchivers();
        for (const QString& f : created) QFile::remove(f);
      }
    } guard{this, {}};
    openDesignFile();
    // The places of the records are kept for the loads below.
    RecordPlaces places;
    checkRecordChain(&main_, places, main_.GetOffsetToFirstTag());
    // Killed saves leave new files as large as the design; only their own process could end them.
    removeStaleFilesBeside(designName());
    bool tmpExisted = false;
    openCompanions(&tmpExisted, &guard.created);
    const bool fromTag = tag_.GetLength() > 0;
    if (fromTag) {
      fromCompanions = true;
      checkRecordChain(&tag_, places, 0);
    }
    if (!raw_) raw_ = CFinalDestroyPtr<IRawData>(create<IRawData>(rawDataClass_));
    if (!veyra::tolerating(CVeyraException::NotConvertibleTo8Bit,
                           [&] { load(raw_.get(), &main_, kRawDataRecord, places); })) {
      stringConversionError_ = 1;
    }
    if (forceDefaultProject_) takeDefaultProject(raw_.get());
    VEYRA_CHECK(raw_->Check(static_cast<_EPatternAccess>(access_.load())), raw_.get());
    currentPackage_ = 0;
    packages_ = 1;
    fromCompanions = fromTag;
    CBinFileArchiver* variable = fromTag ? static_cast<CBinFileArchiver*>(&tag_) : &main_;
    if (!colorInfo_) newColorInfo();
    load(colorInfo_.Get(), variable, kColorInfoRecord, places);
    header_.reset();
    newHeader(loadMode_, 0);
    VEYRA_CHECK(header_->DisplayProgress(progress ? 1 : 0), header_.get());
    load(header_.get(), variable, kHeaderRecord, places);
    if (fromTag) {
      // The tag companion keeps naming the recovered lines until this run writes its own.
      TmpFreeList* freeList = nullptr;
      header_->GetFreeListInTmpFile(&freeList);
      if (freeList) {
        freeList->companionWriting();
        freeList->companionWritten(true);
      }
    }
    VEYRA_CHECK(header_->SetModifiedExceptBitmap(tmpExisted ? 1 : 0), header_.get());
    createLists();
    loadOptional(annotations_.get(), variable, kAnnotationRecord, places);
    loadOptional(vectors_.get(), variable, kVectorListRecord, places);
    loadOptional(embedded_.get(), variable, kEmbeddedObjRecord, places);
    loadOptionalParts(variable, places);
    fromCompanions = false;
    blendOpacity_ = shownAtOpening(openingBlendOpacity(colorInfo_.Get(), embedded_.get(), currentPackage_));
    VEYRA_CHECK(OverlayInitialize(1), static_cast<IPattern*>(this));
    identificationCheck();
    creation_ = CreationMode_Open;
    informValidity();
    reopen_ = ReopenFileMode_ReopenAllowed;
    guard.p = nullptr;
  };
  try {
    attempt();
  } catch (const CVeyraException& e) {
    if (!fromCompanions) throw;
    QString tmpName, tagName;
    GetTmpFileName(&tmpName);
    GetTagFileName(&tagName);
    const QStringList moved = setAside({tagName, tmpName});
    const QString reason = QStringLiteral("error %1 %2").arg(e.errNumber()).arg(e.text());
    VEYRA_LOG(veyra::LogLevel::Warning,
              QStringLiteral("Warning: The companions of %1 do not describe its last save (%2); "
                             "they were set aside as %3 and the design opens as saved.")
                  .arg(designName(), reason, moved.join(QStringLiteral(", "))));
    // The parts read from the companion start afresh from the design file.
    header_.reset();
    endColorInfo();
    comments_.reset();
    annotations_.reset();
    vectors_.reset();
    embedded_.reset();
    modified_ = 0;
    attempt();
  }
}

void CPattern::loadOptionalParts(CBinFileArchiver* variable, const RecordPlaces& places) {
  if (!overview_) overview_ = create<IOverview>(CLSID_Overview);
  if (ignoringFailure(overview_.Get(), &main_, kOverviewRecord, places)) {
    char valid = 0;
    if (SUCCEEDED(overview_->IsValid(&valid)) && !valid) modified_ = 1;
  }
  if (!comments_) comments_ = CFinalDestroyPtr<IComments>(create<IComments>(CLSID_Comments));
  VEYRA_CHECK(comments_->SetPattern(this), comments_.get());
  if (ignoringFailure(comments_.get(), variable, kCommentsRecord, places)) {
    char failed = 0;
    if (SUCCEEDED(comments_->IsErrStringConversion(&failed)) && failed) stringConversionError_ = 1;
  }
  createFixedParts();
  ignoringFailure(polygon_.Get(), &main_, kPolygonRecord, places);
  ignoringFailure(autoCut_.Get(), &main_, kAutoCutRecord, places);
  ignoringFailure(profile_.get(), &main_, kProfileRecord, places);
}

// A design without a file identification has never been saved whole: it counts as changed.
void CPattern::identificationCheck() {
  if (modified_) return;
  GUID id{};
  VEYRA_CHECK(raw_->GetFileIdentification(&id), raw_.get());
  if (id == GUID{}) setModified(1);
}

}  // namespace veyra::pattern
