/*
 * Opens pattern files for components and tracks them in entries, one record per opened design with
 * its use count. Shared opens look for a record first and fall back to a fresh open, and
 * ReleaseHiddenPattern counts down until the record goes. The table and the callers hold separate
 * references.
 */
#pragma once
// An application interface whose hidden designs are real: design files opened once per
// path with a use count, as the program keeps them for components without a document window.
// Publish it with DllSetVeyraAppItf.
#include <QFileInfo>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "testsupport/fake_app_itf.h"

namespace veyra::test {

class HiddenDesignsApp : public FakeAppItf {
 public:
  // Opens a new design even when the path is already listed; only the shared variant reuses one.
  void OpenHiddenPattern(const QString& path, _EPatternAccess access, int mode, IPattern** out) override {
    ComPtr<IPattern> design;
    VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(design->SetName(path), design.Get());
    if (mode == kOpenHiddenWhole)
      VEYRA_CHECK(design->OpenFile(access), design.Get());
    else
      VEYRA_CHECK(design->OpenFileWithVariableModelSize(access, LoadModelMode_Min), design.Get());
    entries.push_back({design, QFileInfo(path).absoluteFilePath(), 1});
    *out = design.Detach();
  }
  // Paths are compared in absolute form, so a relative and a full name of one file match. A reused
  // design ignores the access and mode asked for.
  void OpenHiddenPatternShared(const QString& path, _EPatternAccess access, int mode, IPattern** out) override {
    for (Entry& e : entries)
      if (e.path == QFileInfo(path).absoluteFilePath()) {
        ++e.uses;
        *out = e.design.Get();
        (*out)->AddRef();
        return;
      }
    OpenHiddenPattern(path, access, mode, out);
  }
  // True only when the last use ends: after one open and one shared open, the first release gives
  // false and the second true. An unknown design also gives false. The caller's own reference is
  // not released here.
  bool ReleaseHiddenPattern(IPattern* design) override {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->design.Get() != design) continue;
      if (--it->uses > 0) return false;
      entries.erase(it);
      return true;
    }
    return false;
  }
  int uses(const QString& path) const {
    for (const Entry& e : entries)
      if (e.path == QFileInfo(path).absoluteFilePath()) return e.uses;
    return 0;
  }

  struct Entry {
    ComPtr<IPattern> design;
    QString path;
    int uses = 0;
  };
  std::vector<Entry> entries;
};

}  // namespace veyra::test
