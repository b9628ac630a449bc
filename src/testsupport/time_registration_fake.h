/*
 * Answers from public fields that a test sets beforehand and logs the calls in public vectors that
 * it reads afterwards. The module calls go through one helper that logs, runs an optional hook and
 * returns a settable result, while the others always return S_OK. Nothing is locked, so calls and
 * reads must not overlap between threads.
 */
#pragma once
// A time registration that records what it is asked and answers a fixed known flag.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "framework/interfaces/time_registration.h"
#include "platform/com_object.h"
#include "platform/guid.h"

namespace veyra::test {

class CFakeTimeReg : public ComObject<CFakeTimeReg, ITimeRegistration> {
 public:
  HRESULT IsProjectIdentificationKnown(GUID id, char* known) override {
    asked.push_back(id);
    *known = isKnown;
    return S_OK;
  }
  // The incoming id is logged before it is overwritten; the other way round, the log would hold
  // only the assigned value.
  HRESULT RegisterProjectIdentification(GUID* id) override {
    registered.push_back(*id);
    *id = assigned;
    return S_OK;
  }
  HRESULT RegisterActivity(int seconds, const QString& text) override {
    activities.push_back({seconds, text});
    return S_OK;
  }
  // Leaves no trace in the logs, like the default-project getter below.
  HRESULT GetProjectIdentification(GUID* id) override {
    *id = current;
    return S_OK;
  }
  HRESULT ReportCurrentProject(GUID id) override {
    reported.push_back(id);
    return S_OK;
  }
  HRESULT GetDefaultProjectIdentification(GUID* id) override {
    *id = fallback;
    return S_OK;
  }
  HRESULT NameModuleWork(const QString& name, int module) override {
    return moduleCall(QStringLiteral("name %1 %2").arg(name).arg(module));
  }
  HRESULT StartModule(int module) override { return moduleCall(QStringLiteral("start %1").arg(module)); }
  HRESULT StopModule(int module) override { return moduleCall(QStringLiteral("stop %1").arg(module)); }
  // The entry is stored before the hook runs, so the hook finds its own call last in moduleWork.
  // The answer is read after the hook, which can therefore still change the result of this very
  // call. An empty hook is skipped, since calling an empty std::function throws.
  HRESULT moduleCall(const QString& call) {
    moduleWork.push_back(call);
    if (onModuleWork) onModuleWork();
    return moduleAnswer;
  }
  std::vector<std::pair<int, QString>> activities;
  std::vector<QString> moduleWork;  // "name New 4140", "start 4140", "stop 4140" in their order
  std::function<void()> onModuleWork;
  // Applies to the name, start and stop calls only.
  HRESULT moduleAnswer = S_OK;
  GUID current = GUID::parse("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  GUID fallback = GUID::parse("{5A5A5A5A-1234-4321-ABCD-0123456789AB}");
  // Handed out unchanged for whatever id is asked about; registering an id does not set it.
  char isKnown = 0;
  GUID assigned = GUID::parse("{ABCDEF01-2345-6789-ABCD-EF0123456789}");
  std::vector<GUID> asked, registered, reported;
};

}  // namespace veyra::test
