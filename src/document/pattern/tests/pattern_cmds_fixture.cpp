/*
 * Sets up the command host, observer and module manager that command tests share, and reads their
 * state back for the checks. The constructor installs the observer before it makes the host, while
 * the module manager stays unreachable until a test publishes it. The counting and ID helpers ask
 * the host, while the list and lock helpers decode the bytes the observer recorded. The events and
 * data lists run in parallel, so they are read by one index and cleared together.
 */
#include "pattern_cmds_fixture.h"

#include <cstring>

#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::pattern::test {

HRESULT CFakeModuleMgr::ReleaseCmd(unsigned int id) {
  released.push_back(id);
  // The hook runs before the answer is looked up, so a test can still change the answer for this
  // ID from inside it.
  if (onRelease) onRelease(id);
  const auto it = answers.find(id);
  const HRESULT hr = it == answers.end() ? S_OK : it->second;
  if (FAILED(hr)) AddError(kFailure, __LINE__, "FakeCommandMgr");
  return hr;
}

PatternCmdsTest::PatternCmdsTest() {
  DllSetObserver(observer.Get());
  host = ComPtr<CCmdsHost>(new CCmdsHost);
  setPlatformLogHandler([this](LogLevel, const char*, int, const QString& text) { logLines << text; });
}

// The log handler goes first, as it captures this fixture and the steps after it may still log.
PatternCmdsTest::~PatternCmdsTest() {
  setPlatformLogHandler({});
  host.Reset();
  DllReleaseModuleMgr();
  DllReleaseObserver();
}

void PatternCmdsTest::publishModuleMgr() { DllSetModuleMgr(moduleMgr.Get()); }

void PatternCmdsTest::add(std::initializer_list<unsigned int> ids) {
  for (unsigned int id : ids) ASSERT_EQ(host->AddCmdEntry(QStringLiteral("Cmd %1").arg(id), id), S_OK);
}

unsigned int PatternCmdsTest::done() {
  // Preset so that a call which reports S_OK without writing a count shows up in the test.
  unsigned int n = 12345;
  EXPECT_EQ(host->GetNrOfDoneEntries(&n), S_OK);
  return n;
}

unsigned int PatternCmdsTest::undone() {
  unsigned int n = 12345;
  EXPECT_EQ(host->GetNrOfUnDoneEntries(&n), S_OK);
  return n;
}

unsigned int PatternCmdsTest::doneId(unsigned int i) {
  unsigned int id = 12345;
  EXPECT_EQ(host->GetLastDoneCmdID(i, &id), S_OK);
  return id;
}

unsigned int PatternCmdsTest::undoneId(unsigned int i) {
  unsigned int id = 12345;
  EXPECT_EQ(host->GetLastUndoneCmdID(i, &id), S_OK);
  return id;
}

int PatternCmdsTest::lastError() {
  int n = 0;
  return SUCCEEDED(host->GetError(&n)) ? n : 0;
}

std::vector<int> PatternCmdsTest::listChanges() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < observer->events.size(); ++i) {
    if (observer->events[i] != ObserverEvent_UndoRedoListChanged) continue;
    EXPECT_EQ(observer->data[i].size(), 4u);
    int change = -1;
    // Copied only when the size is right; otherwise -1 stays in the list to keep its place in the
    // order.
    if (observer->data[i].size() == 4) std::memcpy(&change, observer->data[i].data(), 4);
    out.push_back(change);
  }
  return out;
}

std::vector<PatternLockRecord> PatternCmdsTest::lockChanges() const {
  std::vector<PatternLockRecord> out;
  for (std::size_t i = 0; i < observer->events.size(); ++i) {
    if (observer->events[i] != ObserverEvent_PatternLockChanged) continue;
    EXPECT_EQ(observer->data[i].size(), 8u);
    PatternLockRecord r;
    if (observer->data[i].size() == 8) std::memcpy(&r, observer->data[i].data(), 8);
    out.push_back(r);
  }
  return out;
}

void PatternCmdsTest::forgetEvents() const {
  observer->events.clear();
  observer->data.clear();
}

}  // namespace veyra::pattern::test
