// Saving the whole design into a new file that replaces the old one only once complete,
// the changeable parts into the tag companion, and closing the files.
#include "pattern_p.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>

#include "document/pattern/error_numbers.h"
#include "document/pattern/file_beside_p.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "services/presker/service_registry.h"
#include "tagfile/error_numbers.h"

namespace veyra::pattern {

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

ComPtr<IGeneralSettings> settingsStore() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf());
  return s;
}

}  // namespace

// The design file's records, in the order of the record table: what the open reads from
// the design file and what it takes from the tag companion.
void CPattern::writeDesign(CHeaderBinFileArchiver& out) {
  VEYRA_CHECK(raw_->Check(PatternAccess_ReadWrite), raw_.get());
  save(raw_.get(), &out);
  save(comments_.get(), &out);
  save(colorInfo_.Get(), &out);
  {
    BitmapFlagScope bitmap(bitmapFlag_);
    save(header_.get(), &out);
  }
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

void CPattern::saveComplete(const QString& target) {
  NewFileBeside written{freePathBeside(target)};
  {
    CHeaderBinFileArchiver out;
    out.Open(written.path, FileService_File64, kOpenCreateExclusive);
    writeDesign(out);
    out.Close();
  }
  syncToDisk(written.path);
  // The models now read their lines from the new file.
  if (main_.IsOpen()) main_.Close();
  if (std::rename(QFile::encodeName(written.path).constData(), QFile::encodeName(target).constData()) != 0) {
    main_.Open(written.path, FileService_File64, kOpenReadWriteDenyWrite);
    written.keep = true;
    VEYRA_THROW_TEXT(veyra::tagfile::err::RenameFailed, target);
  }
  written.keep = true;
  {
    std::lock_guard g(namesLock_);
    name_ = target;
  }
  main_.Open(target, FileService_File64, kOpenReadWriteDenyWrite);
  // The design file now holds the last state: the companion's copies are stale.
  if (tag_.IsOpen()) tag_.SetLength(0);
}

HRESULT CPattern::SaveFile(const QString& name) {
  Call call(*this);
  return fileGuard(kInfoSave, __LINE__, [&] {
    const QString target = name.isEmpty() ? designName() : name;
    if (target.isEmpty()) VEYRA_THROW(err::MissingFileName);
    saveComplete(target);
    if (creation_ != CreationMode_None) creation_ = CreationMode_Open;
    access_ = PatternAccess_ReadWrite;
    setModified(0);
    copy3_00(target);
  });
}

HRESULT CPattern::SaveFileAs(const QString& name) {
  Call call(*this);
  return fileGuard(kInfoSave, __LINE__, [&] { copy3_00(name); });
}

void CPattern::copy3_00(const QString& name) {
  // Only a complete copy of this save lets the close delete the design file.
  copy3_00_ = 0;
  const ComPtr<IGeneralSettings> settings = settingsStore();
  char on = 0;
  if (settings) VEYRA_CHECK(settings->Get3_00Flag(&on), settings.Get());
  if (!on) return;
  QString dir;
  VEYRA_CHECK(settings->Get_3_00_Dir(&dir), settings.Get());
  const QFileInfo info(name);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  VEYRA_CHECK(SaveFileAs_3_00(dir + info.completeBaseName() + QStringLiteral("_3_00") + suffix), static_cast<IPattern*>(this));
  copy3_00_ = 1;
}

HRESULT CPattern::SaveFileInfo() { return E_NOTIMPL; }
HRESULT CPattern::SaveAndCloseExportFile() { return E_NOTIMPL; }

HRESULT CPattern::SaveVariableTags() {
  VEYRA_COM_TRY
  Call call(*this);
  long* flag = bitmapFlag_;
  if ((flag && std::atomic_ref<long>(*flag).load() == 1) || !tag_.IsOpen()) return S_OK;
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
  save(colorInfo_.Get(), &tag_);
  save(header_.get(), &tag_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::CloseFile(char) {
  VEYRA_COM_TRY
  Call call(*this);
  creation_ = CreationMode_None;
  informValidity();
  if (!tmp_.IsOpen()) return S_OK;
  QString tmpName, tagName;
  GetTmpFileName(&tmpName);
  GetTagFileName(&tagName);
  closeArchivers();
  if (!tmpName.isEmpty()) QFile::remove(tmpName);
  if (!tagName.isEmpty()) QFile::remove(tagName);
  if (shape_) {
    ComPtr<IMemorySettings> memory;
    const ComPtr<IGeneralSettings> settings = settingsStore();
    if (settings && SUCCEEDED(queryInterface(settings.Get(), &memory)) && memory)
      VEYRA_CHECK(memory->SetLastCopyPart(designName()), memory.Get());
  }
  setModified(0);
  reopen_ = ReopenFileMode_FileClosed;
  loadMode_ = LoadModelMode_MatchToMemory;
  char remove = 0;
  const ComPtr<IGeneralSettings> settings = settingsStore();
  if (copy3_00_ && settings && SUCCEEDED(settings->GetDelete_3_50_File(&remove)) && remove)
    QFile::remove(designName());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
