#pragma once
// A small design object that answers IPatternCmds, the observer that hears its events and a
// module manager whose command manager releases commands as a test tells it.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "document/pattern/pattern_cmds_impl_p.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"
#include "testsupport/service_fakes.h"

namespace veyra::pattern::test {

class CCmdsHost : public ComObject<CCmdsHost, CQVErrorImpl, CObserverImpl<CCmdsHost>, CPatternCmdsImpl<CCmdsHost>> {
 public:
  CCmdsHost() : ComObject(true) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  using CPatternCmdsImpl::resetCommandList;
};

class CFakeModuleMgr : public ComObject<CFakeModuleMgr, IModuleMgr, IModuleMgrCmdRelease, CQVErrorImpl> {
 public:
  static constexpr int kFailure = 4578;  // the error a failed release leaves
  // S_OK unless the test names another answer for the id.
  HRESULT ReleaseCmd(unsigned int id) override;
  std::map<unsigned int, HRESULT> answers;
  std::vector<unsigned int> released;
  // Runs inside each release, as the command manager joins the workers of the command there.
  std::function<void(unsigned int)> onRelease;
};

class PatternCmdsTest : public ::testing::Test {
 protected:
  PatternCmdsTest();
  ~PatternCmdsTest() override;

  // Publishes the module manager; until then no command manager is reachable.
  void publishModuleMgr();
  // Adds commands with these ids, named "Cmd <id>".
  void add(std::initializer_list<unsigned int> ids);
  unsigned int done();
  unsigned int undone();
  unsigned int doneId(unsigned int i);
  unsigned int undoneId(unsigned int i);
  int lastError();
  // The UndoRedoListChanged changes heard, in order, and the lock records heard.
  std::vector<int> listChanges() const;
  std::vector<PatternLockRecord> lockChanges() const;
  void forgetEvents() const;

  ComPtr<veyra::test::FakeObserver> observer{new veyra::test::FakeObserver};
  ComPtr<CCmdsHost> host;
  ComPtr<CFakeModuleMgr> moduleMgr{new CFakeModuleMgr};
  QStringList logLines;
};

}  // namespace veyra::pattern::test
