/*
 * Keeps one table of control classes for the whole process, filled by registerControl and read by
 * the find functions. Each access holds the table's lock, and lookups answer copies. createControl
 * therefore calls the class's create function with the lock released, so that function may itself
 * look up or create controls.
 */
#include "control_registry.h"

#include <QWidget>
#include <mutex>
#include <vector>

namespace veyra::controls {

namespace {

struct Table {
  std::mutex lock;
  std::vector<ControlClass> classes;
};

// Built on first use, so registering works even during static initialisation.
Table& table() {
  static Table t;
  return t;
}

}  // namespace

QString controlKind() { return QStringLiteral("Control"); }

bool registerControl(const ControlClass& info) {
  if (info.clsid == GUID{} || !info.create) return false;
  Table& t = table();
  std::lock_guard g(t.lock);
  for (ControlClass& c : t.classes) {
    // A class id stands in the table once: registering it again replaces the entry.
    if (c.clsid == info.clsid) {
      c = info;
      return true;
    }
  }
  t.classes.push_back(info);
  return true;
}

std::optional<ControlClass> findControl(REFCLSID clsid) {
  Table& t = table();
  std::lock_guard g(t.lock);
  for (const ControlClass& c : t.classes)
    if (c.clsid == clsid) return c;
  return std::nullopt;
}

std::optional<CLSID> controlClsidFromProgId(const QString& progId) {
  Table& t = table();
  std::lock_guard g(t.lock);
  for (const ControlClass& c : t.classes)
    if (!progId.isEmpty() && (c.progId == progId || c.versionIndependentProgId == progId)) return c.clsid;
  return std::nullopt;
}

HRESULT createControl(REFCLSID clsid, QWidget* parent, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  const std::optional<ControlClass> c = findControl(clsid);
  if (!c) return REGDB_E_CLASSNOTREG;
  return c->create(parent, riid, ppv);
}

}  // namespace veyra::controls
