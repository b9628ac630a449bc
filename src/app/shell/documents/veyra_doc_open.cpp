// Opening a design document: a design file, a compressed design or an import. Nothing that
// fails leaves a broken design behind or takes the previous file away.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/documents/document_names.h"
#include "app/shell/documents/file_checks.h"
#include "app/shell/documents/import_target.h"
#include "app/shell/documents/lyc_extract.h"
#include "app/shell/documents/veyra_doc.h"
#include "app/shell/error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "funclib/design_utils/design_file_write.h"
#include "funclib/design_utils/file_utils.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"
#include "ui/dialogs/file_checks.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::app {
namespace {

using dialogs::askCustom;
using dialogs::askQuestion;
using dialogs::showWarning;

// A design file and the companions a failed run made for it.
void removeDesignFiles(IPattern* design, const QString& path) {
  QString tmp, tag;
  if (design) {
    design->GetTmpFileName(&tmp);
    design->GetTagFileName(&tag);
  }
  for (const QString& f : {path, tmp, tag})
    if (!f.isEmpty()) QFile::remove(f);
}

ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf());
  return s;
}

// Opens path as a design to read, and closes it again: proof that a file is a whole design.
void probeDesign(const QString& path) {
  ComPtr<IPattern> probe;
  VEYRA_CHECK(createInstance(CLSID_Pattern, probe.ReleaseAndGetAddressOf()), nullptr);
  std::exception_ptr failure;
  try {
    VEYRA_CHECK(probe->SetName(path), probe.Get());
    VEYRA_CHECK(probe->OpenFile(PatternAccess_Read), probe.Get());
  } catch (...) {
    failure = std::current_exception();
  }
  CloseAndDestroyPattern(probe, failure);
}

}  // namespace

// A design the application holds without a window (opened for a command, a print, a job) is
// taken over instead of being opened a second time: read-only, it is opened again for reading
// and writing (unless its reopening is denied: warning 5); held for writing, it is adopted as it
// is and loads its models to match the memory from now on.
CVeyraDoc::TakeOver CVeyraDoc::takeOverHiddenDesign(const QString& path) {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  ComPtr<IPattern> hidden;
  if (!app || !app->GetHiddenPattern(path, hidden.ReleaseAndGetAddressOf()) || !hidden) return TakeOver::None;
  _EPatternAccess access{};
  VEYRA_CHECK(hidden->GetPatternAccess(&access), hidden.Get());
  if (access == PatternAccess_Read) {
    _EReopenFileMode reopen{};
    VEYRA_CHECK(hidden->GetReopenFileMode(&reopen), hidden.Get());
    if (reopen == ReopenFileMode_ReopenDenied) {
      showWarning(msg::WarningHiddenReopenDenied);
      return TakeOver::Refused;
    }
    app->RemoveHiddenPattern(hidden.Get());
    adoptPattern(std::move(hidden));
    VEYRA_CHECK(pattern_->CloseFile(0), pattern_.Get());
    openDesign(path);
  } else if (access == PatternAccess_ReadWrite) {
    app->RemoveHiddenPattern(hidden.Get());
    adoptPattern(std::move(hidden));
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(pattern_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern_.Get());
    if (header) VEYRA_CHECK(header->SetLoadModelMode(LoadModelMode_MatchToMemory), header.Get());
  } else {
    return TakeOver::Refused;
  }
  return TakeOver::Taken;
}

bool CVeyraDoc::OnOpenDocument(const QString& path) {
  if (IsModified())
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: OnOpenDocument replaces an unsaved document."));
  TakeOver taken = TakeOver::Refused;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { taken = takeOverHiddenDesign(path); });
  if (taken == TakeOver::Refused) return false;
  if (taken == TakeOver::Taken) {
    bool told = false;
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      VEYRA_CHECK(pattern_->GetName(&path_), pattern_.Get());
      modified_ = false;
      SetTitle();
      // The design's observers learn that it has a window again: its name in UTF-16, no end.
      ComPtr<IObserving> observing;
      VEYRA_CHECK(queryInterface(pattern_.Get(), observing.ReleaseAndGetAddressOf()), pattern_.Get());
      QString name = path_;
      VEYRA_CHECK(observing->InformObservers(ObserverEvent_HiddenPatternReopened,
                                             reinterpret_cast<unsigned char*>(name.data()), int(name.size() * 2)),
                  observing.Get());
      told = true;
    });
    return told;
  }
  if (!CreatePattern()) return false;
  VEYRA_HANDLER_TRY
  modified_ = true;
  requireReadableFile(path);
  const QString kind = fileKind(path);
  if (kind == QStringLiteral(".ziz")) {
    openDesign(path);
  } else if (kind == QStringLiteral(".lyc")) {
    if (!openCompressed(path)) {
      ClosePattern();
      return false;
    }
  } else if (!importFile(path)) {
    return false;
  }
  pattern_->GetName(&path_);
  modified_ = false;
  SetTitle();
  return true;
  VEYRA_HANDLER_CATCH
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ClosePattern(); });
  return false;
}

// The design's stale ".tmp" and ".tag" are the pattern's to judge: they may hold the lines
// of an interrupted run.
void CVeyraDoc::openDesign(const QString& path) {
  VEYRA_CHECK(pattern_->SetName(path), pattern_.Get());
  VEYRA_CHECK(pattern_->OpenFile(PatternAccess_ReadWrite), pattern_.Get());
}

// The archive's design is unpacked beside its target and replaces it only once it opens.
bool CVeyraDoc::openCompressed(const QString& path) {
  const QString design = compressedDesignName(path);
  if (QFileInfo::exists(design)) {
    if (askQuestion(msg::QuestionFileExists, path, MB_YESNO) != IDYES) return false;
    if (CFileArchiver::FileInUse(design)) {
      showWarning(msg::WarningFileInUse);
      return false;
    }
  }
  QTemporaryFile unpacked(design + QStringLiteral(".unpack-XXXXXX"));
  if (!unpacked.open())
    VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(design, unpacked.errorString()));
  unpacked.close();
  extractFirstEntry(path, unpacked.fileName());
  probeDesign(unpacked.fileName());
  if (std::rename(QFile::encodeName(unpacked.fileName()).constData(), QFile::encodeName(design).constData()) != 0)
    VEYRA_THROW_TEXT(err::CompressedDesignDamaged, QStringLiteral("%1: %2").arg(design, qt_error_string(errno)));
  unpacked.setAutoRemove(false);
  openDesign(design);
  return true;
}

// Asks until the target can be written and the user agreed to replace what stands there;
// empty when the user cancelled.
QString CVeyraDoc::checkedImportTarget(QString target) {
  const auto notWritable = [](const QString& t) {
    askCustom(dialogs::textOf(msg::TextWarningTitle), dialogs::textOf(msg::TextFolderNotWritable) + t, MB_ICONWARNING);
  };
  return app::checkedImportTarget(std::move(target), {hooks_.saveName, notWritable});
}

// The import fills a design of its own name; only a complete one takes the target's place.
bool CVeyraDoc::importFile(const QString& path) {
  QString designDir;
  if (const auto s = settings()) {
    char always = 0;
    VEYRA_CHECK(s->GetImportAlwaysToPatternDir(&always), s.Get());
    if (always) VEYRA_CHECK(s->GetPatternDir(&designDir), s.Get());
  }
  const QString target = checkedImportTarget(importTargetName(path, designDir));
  if (target.isEmpty()) {
    ClosePattern();
    return false;
  }
  // A name beside target for an import that must not touch target before it succeeded; the
  // save completes the design there and renames it onto target.
  RemoveStaleImportFiles(QFileInfo(target).absolutePath());
  const QString written = CreateImportSideFile(target);
  if (written.isEmpty()) VEYRA_THROW_TEXT(CVeyraException::Unexpected, target);
  try {
    VEYRA_CHECK(pattern_->SetImportName(path), pattern_.Get());
    VEYRA_CHECK(pattern_->SetName(written), pattern_.Get());
    VEYRA_CHECK(pattern_->SetWriteDirectlyIntoFile(1), pattern_.Get());
    if (!hooks_.import) VEYRA_THROW_TEXT(err::NoImportFilter, path);
    hooks_.import(pattern_.Get(), path);
    VEYRA_CHECK(pattern_->SaveFile(target), pattern_.Get());
  } catch (...) {
    pattern_->CloseFile(0);
    removeDesignFiles(pattern_.Get(), written);
    throw;
  }
  VEYRA_CHECK(pattern_->CloseFile(0), pattern_.Get());
  // The design now lives in target; whatever is left under the side name goes.
  removeDesignFiles(nullptr, written);
  QFile::remove(written + QStringLiteral(".tmp"));
  QFile::remove(written + QStringLiteral(".tag"));
  // Opened from its file as any design: the open's memory fit decides how much of it is
  // held (information 22), not the few lines the import kept while writing straight into it.
  openDesign(target);
  return true;
}

}  // namespace veyra::app
