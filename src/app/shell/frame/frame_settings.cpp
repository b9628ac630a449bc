// Creation steps that read the settings store: the request to throw the toolbar layout
// away, and the user's own button images.
#include <QImage>
#include <QImageReader>

#include "app/shell/frame/workspace/workspace_layout.h"
#include "app/shell/frame/workspace/workspace_state.h"
#include "frame_dialogs.h"
#include "frame_ids.h"
#include "frame_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "main_frame.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"
#include "tagfile/error_numbers.h"

namespace veyra::shell {
namespace {

constexpr int kUserImageWidth = 16;

}  // namespace

ComPtr<IPlugInSettings> plugInSettingsStore() {
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  ComPtr<IPlugInSettings> plugIns;
  if (settings) VEYRA_CHECK(queryInterface(settings.Get(), plugIns.ReleaseAndGetAddressOf()), settings.Get());
  return plugIns;
}

// Every plug-in counts as new at the next start, so the plug-in toolbars and popups are made
// again from the descriptions in the language of then.
void CMainFrame::throwLayoutAway(const QString& reason) {
  const ComPtr<IPlugInSettings> plugIns = plugInSettingsStore();
  if (plugIns) {
    VEYRA_CHECK(plugIns->SetDefaultNrOfPlugIns(), plugIns.Get());
    VEYRA_CHECK(plugIns->SetNrOfPlugInToolbars(0), plugIns.Get());
    VEYRA_CHECK(plugIns->SetPlugInIDs(0, nullptr), plugIns.Get());
  }
  cleanWorkspaceState();
  VEYRA_LOG(LogLevel::Info, reason);
}

// The request to throw the layout away, or a layout arranged in another language than the
// one configured now (the language may also change between runs).
void CMainFrame::applyReInitRequest() {
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  if (!settings) return;
  char reInit = 0;
  VEYRA_CHECK(settings->GetReInitToolbars(&reInit), settings.Get());
  if (reInit) {
    throwLayoutAway(
        QStringLiteral("Info: Registry settings for toolbar settings are deleted at creation time of main-frame !"));
    VEYRA_CHECK(settings->SetReInitToolbars(0), settings.Get());
    return;
  }
  unsigned short storedLang = 0, storedSub = 0, lang = 0, sub = 0;
  if (loadLayoutLanguage(storedLang, storedSub) && SUCCEEDED(settings->GetLanguage(&lang, &sub)) &&
      (lang != storedLang || sub != storedSub))
    throwLayoutAway(
        QStringLiteral("Info: Registry settings for toolbar settings are deleted because language has been changed"));
}

bool CMainFrame::ResetToolbarStateOnLanguageChange() {
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  unsigned short current = 0, currentSub = 0, lang = 0, sub = 0;
  if (!settings || !texts || FAILED(texts->GetCurrentLanguage(&current, &currentSub)) ||
      FAILED(settings->GetLanguage(&lang, &sub)) || (current == lang && currentSub == sub))
    return false;
  // The dialog placements are kept below the same key and go with it.
  throwLayoutAway(
      QStringLiteral("Info: Registry settings for toolbar settings are deleted because language has been changed"));
  return true;
}

void CMainFrame::saveCurrentLanguage() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  unsigned short lang = 0, sub = 0;
  if (texts && SUCCEEDED(texts->GetCurrentLanguage(&lang, &sub))) saveLayoutLanguage(lang, sub);
}

// A file that cannot be read is told and the frame opens without the images.
void CMainFrame::loadUserImages() {
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  if (!settings) return;
  QString path;
  VEYRA_CHECK(settings->GetUserImageFile(&path), settings.Get());
  // The strip is written as PNG whatever the file's name says: the content decides.
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QImage images = path.isEmpty() ? QImage() : reader.read();
  if (images.isNull()) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Failed to load toolbar user images !"));
    CVeyraException failure(veyra::tagfile::err::ReadFailed, VEYRA_SOURCE_FILE, __LINE__, path);
    failure.setAdditionalInfo(0, kInfoUserImages);
    showErrorRecord(failure.record());
    return;
  }
  userImages_ = images;
  userImageCount_ = images.width() / kUserImageWidth;
}

}  // namespace veyra::shell
