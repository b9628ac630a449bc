#include "app/shell/startup/app_interface.h"

#include <cstdint>

#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "platform/com_object.h"

namespace veyra::app {
namespace {

// The application's observer sink: a hidden design that ends elsewhere leaves the list. An
// end reported while another is handled is handled after it, never dropped.
class HiddenPatternSink : public ComObject<HiddenPatternSink, IObserverSink> {
 public:
  explicit HiddenPatternSink(HiddenPatterns* list) : list_(list) {}
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) override {
    if (event == ObserverEvent_Destroy && list_) list_->destroyed(source);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    if (!id) return E_POINTER;
    *id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this));
    return S_OK;
  }
  void forget() { list_ = nullptr; }

 private:
  HiddenPatterns* list_;
};

// Tells the design's observers; an event with data carries the integer given.
void inform(IPattern* pattern, _EObserverEvent event, int value) {
  ComPtr<IObserving> observing;
  if (FAILED(queryInterface(pattern, observing.ReleaseAndGetAddressOf())) || !observing) return;
  int data = value;
  (void)observing->InformObservers(event, value ? reinterpret_cast<unsigned char*>(&data) : nullptr,
                                   value ? static_cast<int>(sizeof data) : 0);
}

void handOut(IPattern* pattern, IPattern** out) {
  VEYRA_REQUIRE_OUT(out);
  *out = pattern;
  if (pattern) pattern->AddRef();
}

}  // namespace

CVeyraAppInterface::CVeyraAppInterface(QString installDir, bool backgroundJobMode)
    : installDir_(std::move(installDir)),
      background_(backgroundJobMode),
      sink_(makeComObject<HiddenPatternSink>(&hidden_)),
      hidden_(sink_.Get()) {}

CVeyraAppInterface::~CVeyraAppInterface() {
  clearAtShutdown();
  static_cast<HiddenPatternSink*>(sink_.Get())->forget();
}

void CVeyraAppInterface::clearAtShutdown() {
  idle_.clear();
  hidden_.destroyAll();
}

int CVeyraAppInterface::StartCommand(int u_inModuleNr, void* u_p1, void* u_p2, void* u_p3, void* u_p4) {
  if (!startCommand_) return -1;
  const auto mode = static_cast<int>(reinterpret_cast<std::intptr_t>(u_p1));
  const auto cmdMode = static_cast<_ECmdMode>(reinterpret_cast<std::intptr_t>(u_p4));
  return startCommand_(u_inModuleNr, mode, u_p2, static_cast<IObserverSink*>(u_p3), cmdMode);
}

int CVeyraAppInterface::GetDocumentCount() { return documents_.count ? documents_.count() : 0; }

IPattern* CVeyraAppInterface::GetDocumentPattern(int u_inIndex) {
  if (!documents_.patternAt || u_inIndex < 0 || u_inIndex >= GetDocumentCount()) return nullptr;
  return documents_.patternAt(u_inIndex);
}

int CVeyraAppInterface::GetPatternCount() { return GetDocumentCount() + hidden_.count(); }

IPattern* CVeyraAppInterface::GetPattern(int u_inIndex) {
  const int documents = GetDocumentCount();
  if (u_inIndex < documents) return GetDocumentPattern(u_inIndex);
  return hidden_.useAt(u_inIndex - documents);
}

int CVeyraAppInterface::documentIndexOf(IPattern* pattern) {
  for (int i = 0; pattern && i < GetDocumentCount(); ++i)
    if (GetDocumentPattern(i) == pattern) return i;
  return -1;
}

// A component has saved the design under a new name: the document's design is saved, closed
// and reopened from there. When the new file does not open, the design is reopened from its
// old file (its changes were saved there first) and the failure passed on, so the document
// never stays with a closed design.
void CVeyraAppInterface::RenameDocumentPattern(IPattern* u_pPattern, const QString& u_wszNewPath) {
  const int index = documentIndexOf(u_pPattern);
  if (index < 0) return;
  inform(u_pPattern, ObserverEvent_PreChangePatternOfDocAndView, 0);
  QString oldPath;
  VEYRA_CHECK(u_pPattern->GetName(&oldPath), u_pPattern);
  VEYRA_CHECK(u_pPattern->SaveFile(QString()), u_pPattern);
  VEYRA_CHECK(u_pPattern->CloseFile(0), u_pPattern);
  try {
    VEYRA_CHECK(u_pPattern->SetName(u_wszNewPath), u_pPattern);
    VEYRA_CHECK(u_pPattern->OpenFile(PatternAccess_ReadWrite), u_pPattern);
  } catch (const CVeyraException&) {
    (void)u_pPattern->CloseFile(0);
    const bool back =
        SUCCEEDED(u_pPattern->SetName(oldPath)) && SUCCEEDED(u_pPattern->OpenFile(PatternAccess_ReadWrite));
    if (back) reopened(index, u_pPattern, oldPath);
    throw;
  }
  reopened(index, u_pPattern, u_wszNewPath);
}

void CVeyraAppInterface::reopened(int index, IPattern* pattern, const QString& path) {
  (void)pattern->SetModifiedFlag(0);
  char full = 1;
  (void)pattern->IsModelFullInMemory(&full);
  if (documents_.renamed) documents_.renamed(index, path, full != 0);
  inform(pattern, ObserverEvent_RawDataChanged, 1);
  inform(pattern, ObserverEvent_ColorInfoLoaded, 1);
}

IPattern* CVeyraAppInterface::documentPatternNamed(const QString& name) {
  for (int i = 0; i < GetDocumentCount(); ++i) {
    IPattern* p = GetDocumentPattern(i);
    QString own;
    if (p && SUCCEEDED(p->GetName(&own)) && sameDesignFile(own, name)) return p;
  }
  return nullptr;
}

void CVeyraAppInterface::OpenHiddenPattern(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                                           IPattern** u_ppPattern) {
  VEYRA_REQUIRE_OUT(u_ppPattern);
  *u_ppPattern = hidden_.open(u_wszPath, u_eAccess, u_inOpenMode).Detach();
}

bool CVeyraAppInterface::GetHiddenPattern(const QString& u_wszName, IPattern** u_ppPattern) {
  const ComPtr<IPattern> p = hidden_.find(u_wszName, false);
  handOut(p.Get(), u_ppPattern);
  return p != nullptr;
}

bool CVeyraAppInterface::DetachHiddenPattern(const QString& u_wszName, IPattern** u_ppPattern) {
  VEYRA_REQUIRE_OUT(u_ppPattern);
  ComPtr<IPattern> p = hidden_.detach(u_wszName);
  const bool found = p != nullptr;
  *u_ppPattern = p.Detach();
  return found;
}

bool CVeyraAppInterface::OpenPatternShared(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                                           IPattern** u_ppPattern) {
  VEYRA_REQUIRE_OUT(u_ppPattern);
  if (IPattern* document = documentPatternNamed(u_wszPath)) {
    handOut(document, u_ppPattern);
    return false;
  }
  if (const ComPtr<IPattern> hidden = hidden_.find(u_wszPath, true)) {
    handOut(hidden.Get(), u_ppPattern);
    return false;
  }
  OpenHiddenPattern(u_wszPath, u_eAccess, u_inOpenMode, u_ppPattern);
  return true;
}

void CVeyraAppInterface::OpenHiddenPatternShared(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                                                 IPattern** u_ppPattern) {
  VEYRA_REQUIRE_OUT(u_ppPattern);
  if (const ComPtr<IPattern> hidden = hidden_.find(u_wszPath, true)) {
    handOut(hidden.Get(), u_ppPattern);
    return;
  }
  OpenHiddenPattern(u_wszPath, u_eAccess, u_inOpenMode, u_ppPattern);
}

void CVeyraAppInterface::FindDocumentPattern(const QString& u_wszName, IPattern** u_ppPattern) {
  VEYRA_REQUIRE_OUT(u_ppPattern);
  if (IPattern* document = documentPatternNamed(u_wszName)) handOut(document, u_ppPattern);
}

bool CVeyraAppInterface::OpenDocument(const QString& u_wszPath) {
  return documents_.open && documents_.open(u_wszPath);
}

// The application's sub-objects are not counted: AddRef and Release answer 2.
class CVeyraAppInterface::FirmwareCallback final : public IVeyraFirmwareCB {
 public:
  explicit FirmwareCallback(CVeyraAppInterface& app) : app_(app) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != iid_of<IUnknown>() && riid != iid_of<IVeyraFirmwareCB>()) return E_NOINTERFACE;
    *out = static_cast<IVeyraFirmwareCB*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  // 100 or more: the plug-ins' loading is shown again and the download display ends.
  HRESULT UpdateDownloadProgress(int percent) override {
    if (!app_.firmwareText_) return S_OK;
    app_.firmwareText_(percent >= 100 ? QStringLiteral("Loading Plugins...")
                                      : QStringLiteral("Downloading Firmware %1%").arg(percent));
    return S_OK;
  }

 private:
  CVeyraAppInterface& app_;
};

IVeyraFirmwareCB* CVeyraAppInterface::GetFirmwareCallback() {
  if (!firmware_) firmware_ = std::make_unique<FirmwareCallback>(*this);
  return firmware_.get();
}

void CVeyraAppInterface::GetActivePattern(IPattern** u_ppPattern) {
  handOut(documents_.active ? documents_.active() : nullptr, u_ppPattern);
}

}  // namespace veyra::app
