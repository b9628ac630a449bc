#pragma once
// The site of the controls the frame hosts: it hands a control that asks the download
// manager registered as "VeyraDLMgr.VeyraDownLoadMgr", and nothing else.
#include "framework/interfaces/service_provider.h"
#include "platform/com_object.h"

class QWidget;

namespace veyra::shell {

class CCustomControlSite : public ComObject<CCustomControlSite, IServiceProvider> {
 public:
  HRESULT QueryService(const GUID& u_guidService, REFIID u_riid, void** u_ppvObject) override;
};

// The site of a control that lives in the main frame; null outside of one.
IServiceProvider* controlSiteOf(QWidget* control);

}  // namespace veyra::shell
