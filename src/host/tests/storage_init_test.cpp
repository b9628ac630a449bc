// The storage object is initialised with the command manager's archive services. Apart
// from the other tests: the storage header cannot be included with the command list's.
#include <gtest/gtest.h>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/storage.h"
#include "host/host_classes_p.h"
#include "host/plugin_source_p.h"
#include "platform/class_table.h"
#include "testsupport/plugins/plugin_kit.h"

namespace veyra::hosttest {
namespace storage_init_test {
namespace {

// Implements both the manager interface and the archive access one, so the test can check which
// pointer the storage receives. The archive getters answer E_NOTIMPL: the test compares the
// pointer and reads no archive.
class CArchivingCmdMgr : public ComObject<CArchivingCmdMgr, IAdminCmdMgr, ICommandMgrStorageAccess> {
 public:
  HRESULT GetModuleIndexOfCmd(unsigned int, int* index) override {
    *index = -1;
    return S_OK;
  }
  HRESULT GetParameterArchive(unsigned int, CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetUndoStorageArchive(unsigned int, CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetPatternOfCmd(_CmdHandle*, IPattern**) override { return E_NOTIMPL; }
};

// This object is created through the class table, so the test steers and reads it through statics.
// Init keeps the bare pointer without a reference: it serves for comparing while the manager
// lives, not for later calls.
class CAdministeredStorage : public ComObject<CAdministeredStorage, IParameterStoragePoint, IStorageAdmin> {
 public:
  HRESULT Init(ICommandMgrStorageAccess* cmdMgr) override {
    initWith = cmdMgr;
    return result;
  }
  HRESULT ForgetCmd(unsigned int) override { return S_OK; }
  static inline ICommandMgrStorageAccess* initWith = nullptr;
  static inline HRESULT result = S_OK;
};

template <class T>
void registerAs(const CLSID& clsid) {
  // The lambda captures nothing, so it converts to the plain function pointer that ClassInfo
  // holds.
  ClassTable::instance().registerClass(
      {clsid, {}, {}, {}, [](REFIID riid, void** ppv) { return createComObject<T>(riid, ppv); }, {}});
}

class NoPlugIns final : public host::PlugInSource {
 public:
  std::vector<CLSID> classesOfKind(int) override { return {}; }
};

TEST(StorageInit, TheStorageGetsTheCommandManagersArchivesAndItsFailureFailsTheCreation) {
  ClassTable::instance().unregisterClass(host::CLSID_HostAccess);
  registerAs<CArchivingCmdMgr>(host::CLSID_CommandMgr);
  registerAs<CAdministeredStorage>(CLSID_Storage);

  ComPtr<IModuleMgr> mgr;
  ASSERT_EQ(host::createModuleMgr(std::make_shared<NoPlugIns>(), mgr.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IAdminCmdMgr> cmdMgr;
  ASSERT_EQ(mgr->GetCommandMgr(cmdMgr.ReleaseAndGetAddressOf()), S_OK);
  // The cast goes through the concrete class, where both interfaces meet; their subobjects may lie
  // at different addresses.
  EXPECT_EQ(CAdministeredStorage::initWith,
            static_cast<ICommandMgrStorageAccess*>(static_cast<CArchivingCmdMgr*>(cmdMgr.Get())));
  mgr = nullptr;
  cmdMgr = nullptr;

  // The second creation meets an Init that fails: its E_FAIL must come out as E_UNEXPECTED, with
  // no manager handed out.
  CAdministeredStorage::result = E_FAIL;
  EXPECT_EQ(host::createModuleMgr(std::make_shared<NoPlugIns>(), mgr.ReleaseAndGetAddressOf()), E_UNEXPECTED);
  EXPECT_FALSE(mgr);
  // The result and the two registrations would otherwise outlast this test in the process.
  CAdministeredStorage::result = S_OK;
  ClassTable::instance().unregisterClass(host::CLSID_CommandMgr);
  ClassTable::instance().unregisterClass(CLSID_Storage);
}

}  // namespace
}  // namespace storage_init_test
}  // namespace veyra::hosttest
