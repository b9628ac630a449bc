// The end of a command in the image view: the command's result file put in place of the
// view's design file, made safe on POSIX.
#include <QFileInfo>

#include "app/views/design_file_replace.h"
#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "services/presker/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kBackupText = 348;         // between the design's name and ".ziz"
constexpr int kPartlyInMemoryInfo = 22;  // only part of the design is held in memory
constexpr unsigned int kModelIndicator = 0x4A8;

QString backupText() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (texts) VEYRA_CHECK(texts->GetString(kBackupText, &s), texts.Get());
  return s;
}

void informDesign(IPattern* design, _EObserverEvent event, unsigned char* data, int size) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(design, &observing), design);
  if (!observing) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(observing->InformObservers(event, data, size), observing.Get());
}

}  // namespace

void CImageView::ReplaceDesignFile() {
  IPattern* design = pattern();
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  QString name, temporary;
  char overwrite = 0;
  VEYRA_CHECK(design->GetName(&name), design);
  VEYRA_CHECK(design->GetOverwriteFlag(&overwrite, &temporary), design);
  // Refused before anything changes: the design stays open as it is.
  if (!overwrite || temporary.isEmpty() || !QFileInfo::exists(temporary))
    VEYRA_THROW_TEXT(err::NoResultFile, temporary);
  char append = 0;
  if (const ComPtr<IGeneralSettings> s = detail::settings()) VEYRA_CHECK(s->GetAppendFunctionName(&append), s.Get());
  const QString backup = append ? QString() : BackupNameOf(name, backupText());
  informDesign(design, ObserverEvent_PreChangePatternOfDocAndView, nullptr, 0);
  {
    m_boDesignOpen = false;
    const ScopeExit drawAgain([this] { m_boDesignOpen = true; });
    VEYRA_CHECK(design->CloseFile(false), design);
    // A failed replacement leaves the original at its name: the view shows it again.
    ScopeExit reopenOriginal([design] { design->OpenFile(PatternAccess_ReadWrite); });
    ReplaceDesignFileOnDisk(name, temporary, backup);
    reopenOriginal.dismiss();
    VEYRA_CHECK(design->SetOverwriteFlag(false, QString()), design);
    VEYRA_CHECK(design->OpenFile(PatternAccess_ReadWrite), design);
  }
  VEYRA_CHECK(design->SetModifiedFlag(false), design);
  char full = 0;
  VEYRA_CHECK(design->IsModelFullInMemory(&full), design);
  if (!full) detail::tell(detail::Message::Info, kPartlyInMemoryInfo);
  if (frame()) frame()->ViewMessage(kModelIndicator, full ? 1 : 0);
  informDesign(design, ObserverEvent_RawDataChanged, nullptr, 0);
  int loaded = 1;
  informDesign(design, ObserverEvent_ColorInfoLoaded, reinterpret_cast<unsigned char*>(&loaded), sizeof loaded);
}

}  // namespace veyra::views
