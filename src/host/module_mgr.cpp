// The module manager's life: creation with its owned objects, the connection of plug-in
// instances and the final release of everything it loaded.
#include "module_mgr_p.h"

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "host_classes_p.h"
#include "host_init_p.h"
#include "platform/class_table.h"
#include "platform/connection_point.h"
#include "platform/log_hook.h"
#include "storage_link_p.h"

namespace veyra::host {
namespace {

// Creates an object the module manager owns; a class that is not registered is logged and
// left null, since host access and the command manager may not be installed yet.
HRESULT createOwned(REFCLSID clsid, REFIID iid, const char* what, IUnknown** out) {
  *out = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(out));
  if (hr == REGDB_E_CLASSNOTREG) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The %1 (%2) is not registered; the module manager goes on "
                                                "without it.")
                                     .arg(QLatin1String(what), QString::fromStdString(clsid.toString())));
    return S_OK;
  }
  return hr;
}

// Inside a catch clause: rethrows the failure in flight as a CVeyraException that carries
// info in the first free additional value of its record.
[[noreturn]] void rethrowWithInfo(int info) {
  try {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  } catch (CVeyraException& e) {
    const auto& values = e.additionalInfo();
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
      if (values[i] == 0) {
        e.setAdditionalInfo(i, info);
        break;
      }
    }
    throw;
  }
}

ComPtr<IConnectionPoint> pointOf(IVeyraCommand* plugIn, REFIID iid) {
  ComPtr<IConnectionPointContainer> container;
  VEYRA_CHECK(queryInterface(plugIn, container.ReleaseAndGetAddressOf()), plugIn);
  ComPtr<IConnectionPoint> point;
  VEYRA_CHECK(container->FindConnectionPoint(iid, point.ReleaseAndGetAddressOf()), plugIn);
  return point;
}

const bool registered = ClassTable::instance().registerClass(
    {CLSID_ModuleMgr,
     QStringLiteral("Tamblin.ModuleMgr.1"),
     QStringLiteral("Tamblin.ModuleMgr"),
     {},
     [](REFIID riid, void** ppv) {
       return createComObjectWith(ppv, [&] { return createComObject<CModuleMgr>(riid, ppv, registrarPlugInSource()); });
     },
     {}});

}  // namespace

CModuleMgr::CModuleMgr(std::shared_ptr<PlugInSource> source) : ComObject(true), source_(std::move(source)) {}

HRESULT CModuleMgr::finalConstruct() {
  IUnknown* p = nullptr;
  HRESULT hr = createOwned(CLSID_HostAccess, iid_of<IHostAccess>(), "host access", &p);
  if (FAILED(hr)) return hr;
  hostAccess_ = ComPtr<IHostAccess>::adopt(static_cast<IHostAccess*>(p));
  hr = createOwned(CLSID_CommandMgr, iid_of<IAdminCmdMgr>(), "command manager", &p);
  if (FAILED(hr)) return hr;
  cmdMgr_ = ComPtr<IAdminCmdMgr>::adopt(static_cast<IAdminCmdMgr*>(p));
  hr = createOwned(CLSID_StorageObject, parameterStorageIid(), "storage", &p);
  if (FAILED(hr)) return hr;
  storage_ = ComPtr<IUnknown>::adopt(p);

  if (!cmdMgr_) return S_OK;  // host access and storage reach commands only through it
  ComPtr<ICommandMgrInit> cmdInit;
  if (SUCCEEDED(queryInterface(cmdMgr_.Get(), cmdInit.ReleaseAndGetAddressOf())) &&
      FAILED(cmdInit->Init(this, storage_.Get())))
    return E_UNEXPECTED;
  ComPtr<ICmdMgrClientInit> hostInit;
  if (hostAccess_ && SUCCEEDED(queryInterface(hostAccess_.Get(), hostInit.ReleaseAndGetAddressOf())) &&
      FAILED(hostInit->Init(cmdMgr_.Get())))
    return E_UNEXPECTED;
  return initStorage(storage_.Get(), cmdMgr_.Get());
}

CModuleMgr::~CModuleMgr() {
  // A destructor cannot report: failures of the tear-down are logged and it goes on.
  const auto logged = [](const char* step, auto&& body) {
    try {
      body();
    } catch (const std::exception& e) {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The module manager could not %1: %2")
                                       .arg(QLatin1String(step), QString::fromUtf8(e.what())));
    }
  };
  logged("close the output device", [&] { closeDevice(); });
  for (ModuleRecord& r : modules_)
    if (r.plugIn) logged("end a plug-in", [&] { finalDestroy(r.plugIn); });
  modules_.clear();
  for (EditPlugInRecord& r : editPlugIns_)
    if (r.plugIn) logged("end an edit plug-in", [&] { finalDestroy(r.plugIn); });
  editPlugIns_.clear();
  devices_.perIndex.clear();
  devices_.cad = nullptr;
  devices_.output = nullptr;
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
}

HRESULT createModuleMgr(std::shared_ptr<PlugInSource> source, IModuleMgr** out) {
  return createComObject<CModuleMgr>(iid_of<IModuleMgr>(), reinterpret_cast<void**>(out), std::move(source));
}

HRESULT CModuleMgr::ConnectPlugIn(IVeyraCommand* u_pPlugIn, int* u_pinConnection) {
  VEYRA_COM_TRY
  const auto held = lockState();
  PlugInConnection c;
  try {
    VEYRA_REQUIRE_IN(u_pPlugIn);
    VEYRA_REQUIRE_OUT(u_pinConnection);
    const std::array<std::pair<IID, IUnknown*>, 4> sinks{{{iid_of<IHostAccess>(), hostAccess_.Get()},
                                                          {iid_of<ICommandMgr>(), cmdMgr_.Get()},
                                                          {parameterStorageIid(), storage_.Get()},
                                                          {undoRedoStorageIid(), storage_.Get()}}};
    c.plugIn = ComPtr<IVeyraCommand>(u_pPlugIn);
    for (std::size_t i = 0; i < sinks.size(); ++i) {
      if (!sinks[i].second) continue;  // an object that is not installed takes no calls
      const ComPtr<IConnectionPoint> point = pointOf(u_pPlugIn, sinks[i].first);
      VEYRA_CHECK(point->Advise(sinks[i].second, &c.cookies[i]), point.Get());
    }
  } catch (...) {
    // A half-made connection is undone, so the plug-in keeps no host object advised.
    if (c.plugIn) unadvise(c);
    rethrowWithInfo(kInfoConnect);
  }
  auto free = std::ranges::find_if(connections_, [](const PlugInConnection& e) { return !e.plugIn; });
  if (free == connections_.end()) free = connections_.insert(connections_.end(), PlugInConnection{});
  *free = std::move(c);
  *u_pinConnection = static_cast<int>(free - connections_.begin());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CModuleMgr::unadvise(PlugInConnection& c) {
  static const std::array<IID, 4> iids{iid_of<IHostAccess>(), iid_of<ICommandMgr>(), parameterStorageIid(),
                                       undoRedoStorageIid()};
  for (std::size_t i = 0; i < iids.size(); ++i) {
    if (c.cookies[i] == 0) continue;
    const ComPtr<IConnectionPoint> point = pointOf(c.plugIn.Get(), iids[i]);
    const DWORD cookie = std::exchange(c.cookies[i], 0);
    VEYRA_CHECK(point->Unadvise(cookie), point.Get());
  }
}

HRESULT CModuleMgr::DisconnectPlugIn(int u_inConnection) {
  VEYRA_COM_TRY
  const auto held = lockState();
  try {
    if (u_inConnection < 0 || u_inConnection >= static_cast<int>(connections_.size()))
      VEYRA_THROW(err::IndexOutOfRange);
    PlugInConnection& c = connections_[u_inConnection];
    if (c.plugIn) unadvise(c);
    c.cookies = {};
    c.plugIn = nullptr;
  } catch (...) {
    rethrowWithInfo(kInfoDisconnect);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetCommandMgr(IAdminCmdMgr** u_ppCmdMgr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_ppCmdMgr);
  *u_ppCmdMgr = ComPtr<IAdminCmdMgr>(cmdMgr_).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetUndoRedoStorage(IUndoRedoStorage** u_ppStorage) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_ppStorage);
  *u_ppStorage = nullptr;
  if (storage_)
    VEYRA_CHECK(storage_->QueryInterface(undoRedoStorageIid(), reinterpret_cast<void**>(u_ppStorage)), storage_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Passed on outside the lock: the command manager joins the command's worker threads there.
HRESULT CModuleMgr::ReleaseCmd(unsigned int u_uiCmdID) {
  VEYRA_COM_TRY
  ComPtr<IModuleMgrCmdRelease> release;
  {
    const auto held = lockState();
    if (!cmdMgr_ || FAILED(queryInterface(cmdMgr_.Get(), release.ReleaseAndGetAddressOf()))) return S_OK;
  }
  return release->ReleaseCmd(u_uiCmdID);
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) { return S_OK; }

}  // namespace veyra::host
