// The command's window: made through the maker the plug-in installs, docked in the view's bar
// (mode 0) or as a window of its own (modes 1 and 2), shown, and closed.
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cstring>

#include "color_info_modifier.h"
#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_events.h"
#include "services/service_registry/service_registry.h"

namespace veyra::colorinfo {

namespace {
std::atomic<ColorInfoWindowMaker> g_maker{nullptr};
}  // namespace

void SetColorInfoWindowMaker(ColorInfoWindowMaker maker) { g_maker.store(maker); }
ColorInfoWindowMaker GetColorInfoWindowMaker() { return g_maker.load(); }

HRESULT CColorInfoModifier::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  switch (job) {
    case UIJob_Create:
      createWindow(false, false);
      dlgCreated_ = true;
      showWindow(false, false);
      break;
    case UIJob_Show:
      if (!dlgCreated_) createWindow(addColorInfo_, false);
      dlgCreated_ = true;
      showWindow(addColorInfo_, false);
      break;
    case UIJob_Hide:
      closeWindow(true);
      dlgCreated_ = false;
      break;
    case UIJob_ShowPrintPreviewColorInfo:
      if (!printPreviewCreated_) createWindow(false, true);
      printPreviewCreated_ = true;
      showWindow(false, true);
      break;
    case UIJob_HidePrintPreviewColorInfo:
      closeWindow(true);
      printPreviewCreated_ = false;
      break;
    case UIJob_CreateAddColorInfo:
      addColorInfo_ = true;
      createWindow(true, false);
      showWindow(true, false);
      break;
    case UIJob_CreatePrintPreviewColorInfo:
      createWindow(false, true);
      printPreviewCreated_ = true;
      showWindow(false, true);
      break;
    default: break;
  }
  DoUIBase(job);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

char CColorInfoModifier::IsVisible() { return window_ && window_->IsShown() ? 1 : 0; }

ComPtr<IVeyraView> CColorInfoModifier::HostView() { return Fire_GetView(ownHandle()); }

void CColorInfoModifier::FireCancel() { Fire_OnCancel(); }

// Mode 0 lives in the view's colour-information bar; the other two are windows of their own.
void CColorInfoModifier::createWindow(bool addColorInfo, bool printPreview) {
  if (window_) return;
  const ColorInfoWindowMaker maker = GetColorInfoWindowMaker();
  if (!maker) VEYRA_THROW_TEXT(err::DialogMissing, QStringLiteral("The colour information dialogs are not installed."));
  QWidget* parent = nullptr;
  int mode = addColorInfo ? 1 : printPreview ? 2 : 0;
  if (mode == 0) {
    const ComPtr<IVeyraView> view = HostView();
    if (!view || FAILED(view->GetDockingDlgHwnd(&parent)) || !parent) VEYRA_THROW(err::DialogMissing);
  }
  std::unique_ptr<ColorInfoWindow> window;
  try {
    window = maker(*this, mode, parent);
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, err::DialogMissing);
  }
  if (!window) VEYRA_THROW(err::DialogMissing);
  window_ = std::move(window);
  setDialog(window_->widget());
  const ComPtr<IPattern> design = sourceDesign();
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  int viewMode = 0;
  if (settings) settings->GetColorInfoViewMode(&viewMode);
  if (design) window_->Attach(design.Get(), viewMode != 1);
  // The docked window's output and simulation parameter components exist with it, so that the
  // pages' current screen reaches them before they are first opened.
  if (mode == 0) {
    makeOutputParams();
    makeSimulationParams();
    registerPickSink();
  }
}

void CColorInfoModifier::showWindow(bool, bool) {
  if (window_) window_->Show();
}

void CColorInfoModifier::closeWindow(bool removeCommandObserver) {
  releaseOutputParams();
  releasePickSink();
  if (!window_) return;
  std::unique_ptr<ColorInfoWindow> window = std::move(window_);
  setDialog(nullptr);
  window->Close(removeCommandObserver);
}

// Unless byte 4 says otherwise, the window refreshes after the jobs that change what is current
// (1 to 3, 6, 15, 17, 57) or what is selected (32, 35 to 38, 48, 52, 53).
void CColorInfoModifier::afterJobEnd(const unsigned char* data, int size) {
  if (data && size > 4 && data[4] != 0) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  const int code = recorder_.jobCode();
  ComPtr<CColorInfoModifier> self(this);
  QMetaObject::invokeMethod(
      app,
      [self, code] {
        ColorInfoWindow* w = self->window();
        if (!w) return;
        switch (code) {
          case 1:
          case 2:
          case 3:
          case 6:
          case 15:
          case 17:
          case 57: w->RefreshCurrentPackage(); break;
          case 32:
          case 35:
          case 36:
          case 37:
          case 38:
          case 48:
          case 52:
          case 53: w->UpdatePackageSelection(); break;
          default: break;
        }
      },
      Qt::QueuedConnection);
}

}  // namespace veyra::colorinfo
