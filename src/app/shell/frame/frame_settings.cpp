// Creation steps that read the settings store: the request to throw the toolbar layout
// away, and the user's own button images.
#include <QImage>

#include "frame_dialogs.h"
#include "frame_ids.h"
#include "frame_settings.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/veyra_exception.h"
#include "main_frame.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/presker/service_registry.h"
#include "tagfile/error_numbers.h"
#include "workspace_state.h"

namespace veyra::shell {
namespace {

constexpr int kUserImageWidth = 16;

}  // namespace

ComPtr<IGeneralSettings> settingsStore() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  return s;
}

ComPtr<IPlugInSettings> plugInSettingsStore() {
  const ComPtr<IGeneralSettings> settings = settingsStore();
  ComPtr<IPlugInSettings> plugIns;
  if (settings) VEYRA_CHECK(queryInterface(settings.Get(), plugIns.ReleaseAndGetAddressOf()), settings.Get());
  return plugIns;
}

void CMainFrame::applyReInitRequest() {
  const ComPtr<IGeneralSettings> settings = settingsStore();
  if (!settings) return;
  char reInit = 0;
  VEYRA_CHECK(settings->GetReInitToolbars(&reInit), settings.Get());
  if (!reInit) return;
  ComPtr<IPlugInSettings> plugIns;
  VEYRA_CHECK(queryInterface(settings.Get(), plugIns.ReleaseAndGetAddressOf()), settings.Get());
  VEYRA_CHECK(plugIns->SetDefaultNrOfPlugIns(), plugIns.Get());
  VEYRA_CHECK(plugIns->SetNrOfPlugInToolbars(0), plugIns.Get());
  VEYRA_CHECK(plugIns->SetPlugInIDs(0, nullptr), plugIns.Get());
  cleanWorkspaceState();
  VEYRA_LOG(
      LogLevel::Info,
      QStringLiteral("Info: Registry settings for toolbar settings are deleted at creation time of main-frame !"));
  VEYRA_CHECK(settings->SetReInitToolbars(0), settings.Get());
}

// A file that cannot be read is told and the frame opens without the images.
void CMainFrame::loadUserImages() {
  const ComPtr<IGeneralSettings> settings = settingsStore();
  if (!settings) return;
  QString path;
  VEYRA_CHECK(settings->GetUserImageFile(&path), settings.Get());
  QImage images;
  if (path.isEmpty() || !images.load(path)) {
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
