#pragma once
// The objects around the module manager in its tests: substitute output devices, the
// import command, and host access, command manager and storage, the first two recording
// their initialisation. Each is registered in the class table under its real class id.
#include <QStringList>
#include <map>
#include <vector>

#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/pattern_cmds.h"
#include "host/host_classes_p.h"
#include "host/host_init_p.h"
#include "platform/class_table.h"
#include "testsupport/plugins/plugin_kit.h"

namespace veyra::hosttest {

template <int N>
class CFakeSubstitute : public ComObject<CFakeSubstitute<N>, ICAMDevice> {
 public:
  HRESULT GetDeviceName(QString* name) override {
    static const char* const names[] = {"Generic", "Endless", "Finite"};
    *name = QString::fromLatin1(names[N]);
    return S_OK;
  }
  HRESULT InitConnection(_EInitConnectionMode mode, IVeyraFirmwareCB*) override {
    return mode == InitConnectionMode_EmulateHardwareForCAD ? S_OK : E_UNEXPECTED;
  }
  HRESULT ExitConnection() override { return S_OK; }
};

class CFakeImportCommand : public TestCommand<CFakeImportCommand> {
 public:
  static constexpr ModuleDesc kDesc{4102, "Import", "NONE", "", "", 0};
  CFakeImportCommand() { ++created; }
  static inline int created = 0;
};

class CFakeHostAccess : public ComObject<CFakeHostAccess, IHostAccess, ICmdMgrClientInit> {
 public:
  CFakeHostAccess() { last = this; }
  ~CFakeHostAccess() override {
    if (last == this) last = nullptr;
  }
  HRESULT Init(IAdminCmdMgr* cmdMgr) override {
    initWith = cmdMgr;
    return S_OK;
  }
  IAdminCmdMgr* initWith = nullptr;
  static inline CFakeHostAccess* last = nullptr;
};

class CFakeCommandMgr
    : public ComObject<CFakeCommandMgr, IAdminCmdMgr, ICommandMgr, ICommandMgrInit, IModuleMgrCmdRelease> {
 public:
  CFakeCommandMgr() { last = this; }
  ~CFakeCommandMgr() override {
    if (last == this) last = nullptr;
  }
  HRESULT GetModuleIndexOfCmd(unsigned int id, int* index) override {
    const auto found = moduleIndexOfCmd.find(id);
    *index = found == moduleIndexOfCmd.end() ? -1 : found->second;
    return S_OK;
  }
  HRESULT Init(IModuleMgr* mgr, IUnknown* storage) override {
    initModuleMgr = mgr;
    initStorage = storage;
    return S_OK;
  }
  HRESULT InitModuleIndices() override {
    ++moduleIndicesLookedUp;
    return S_OK;
  }
  HRESULT ReleaseCmd(unsigned int id) override {
    released.push_back(id);
    return S_OK;
  }
  std::map<unsigned int, int> moduleIndexOfCmd;
  IModuleMgr* initModuleMgr = nullptr;
  IUnknown* initStorage = nullptr;
  int moduleIndicesLookedUp = 0;
  std::vector<unsigned int> released;
  static inline CFakeCommandMgr* last = nullptr;
};

// Answers the storage's two incoming interfaces by their ids only, and needs no
// initialisation (storage_init_test.cpp has the one that does).
class CFakeStorage : public ComObject<CFakeStorage, IParameterStoragePoint, IUndoRedoStoragePoint> {
 public:
  CFakeStorage() { last = this; }
  ~CFakeStorage() override {
    if (last == this) last = nullptr;
  }
  static inline CFakeStorage* last = nullptr;
};

template <class T>
void registerFake(const CLSID& clsid) {
  ClassTable::instance().registerClass({clsid,
                                        QString::fromStdString(clsid.toString()),
                                        {},
                                        {},
                                        [](REFIID riid, void** ppv) { return createComObject<T>(riid, ppv); },
                                        {}});
}

// Registers every fake; the host objects may be taken away again by a test.
inline void registerHostFakes() {
  registerFake<CFakeSubstitute<0>>(host::CLSID_FakeGenericOutputDevice);
  registerFake<CFakeSubstitute<1>>(host::CLSID_FakeEndlessOutputDevice);
  registerFake<CFakeSubstitute<2>>(host::CLSID_FakeNoneEndlessOutputDevice);
  registerFake<CFakeImportCommand>(host::CLSID_ImportCommand);
  registerFake<CFakeHostAccess>(host::CLSID_HostAccess);
  registerFake<CFakeCommandMgr>(host::CLSID_CommandMgr);
  registerFake<CFakeStorage>(host::CLSID_StorageObject);
}

}  // namespace veyra::hosttest
