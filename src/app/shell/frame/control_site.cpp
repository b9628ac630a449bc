/*
 * Creates the download manager afresh for each accepted query and finds a control's site through
 * its top-level window. The new object's reference passes to the caller, who has to release it.
 */
#include "control_site.h"

#include <QWidget>

#include "main_frame.h"
#include "platform/class_table.h"

namespace veyra::shell {

HRESULT CCustomControlSite::QueryService(const GUID& u_guidService, REFIID u_riid, void** u_ppvObject) {
  if (!u_ppvObject) return E_POINTER;
  *u_ppvObject = nullptr;
  if (u_guidService != SID_SDownloadManager || u_riid != IID_IDownloadManager) return E_NOINTERFACE;
  CLSID clsid{};
  // An unregistered class is refused like an unknown service, with the out pointer already null.
  if (FAILED(CLSIDFromProgID(QStringLiteral("VeyraDLMgr.VeyraDownLoadMgr"), &clsid))) return E_NOINTERFACE;
  void* manager = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDownloadManager, &manager)) || !manager) {
    if (manager) static_cast<IUnknown*>(manager)->Release();
    return E_NOINTERFACE;
  }
  *u_ppvObject = manager;
  return S_OK;
}

IServiceProvider* controlSiteOf(QWidget* control) {
  auto* frame = control ? dynamic_cast<CMainFrame*>(control->window()) : nullptr;
  return frame ? frame->controlSite() : nullptr;
}

}  // namespace veyra::shell
