/*
 * Keeps the registered classes in one hash map under a reader-writer lock, and creates objects by
 * looking up a factory and calling it. Lookups share the lock and return copies, so results stay
 * valid when a class is later replaced or removed. CoCreateInstance wraps the table's create and
 * records the requested context for the current thread while the factory runs.
 */
#include "class_table.h"

#include "creation_context.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace veyra {

struct ClassTable::Impl {
  mutable std::shared_mutex lock;
  std::unordered_map<GUID, ClassInfo> classes;
};

ClassTable& ClassTable::instance() {
  static ClassTable table;
  return table;
}

ClassTable::Impl& ClassTable::impl() const {
  // Held apart from the table object so that registrations made during static
  // initialisation of other libraries always find it constructed.
  static Impl impl;
  return impl;
}

bool ClassTable::registerClass(const ClassInfo& info) {
  if (info.clsid.isNull() || !info.create) return false;
  std::unique_lock g(impl().lock);
  impl().classes[info.clsid] = info;
  return true;
}

bool ClassTable::unregisterClass(REFCLSID clsid) {
  std::unique_lock g(impl().lock);
  return impl().classes.erase(clsid) != 0;
}

std::optional<ClassInfo> ClassTable::find(REFCLSID clsid) const {
  std::shared_lock g(impl().lock);
  auto it = impl().classes.find(clsid);
  if (it == impl().classes.end()) return std::nullopt;
  return it->second;
}

std::optional<CLSID> ClassTable::clsidFromProgId(const QString& progId) const {
  if (progId.isEmpty()) return std::nullopt;
  std::shared_lock g(impl().lock);
  // A linear search in hash order: if two classes carry the same ProgID, which one is found is not
  // defined.
  for (const auto& [clsid, info] : impl().classes)
    if (info.progId == progId || info.versionIndependentProgId == progId) return clsid;
  return std::nullopt;
}

std::vector<CLSID> ClassTable::classesOfKind(const QString& kind) const {
  std::vector<CLSID> out;
  std::shared_lock g(impl().lock);
  for (const auto& [clsid, info] : impl().classes)
    if (info.kind == kind) out.push_back(clsid);
  std::sort(out.begin(), out.end());  // a stable order, whatever the hashing
  return out;
}

std::vector<ClassInfo> ClassTable::all() const {
  std::shared_lock g(impl().lock);
  std::vector<ClassInfo> out;
  out.reserve(impl().classes.size());
  for (const auto& entry : impl().classes) out.push_back(entry.second);
  return out;
}

HRESULT ClassTable::create(REFCLSID clsid, REFIID riid, void** ppv) const {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  clearCreationFailure();
  // The pointer is copied out under the lock, so the call below does not depend on the map entry
  // still being there.
  ClassFactoryFn factory = nullptr;
  {
    std::shared_lock g(impl().lock);
    auto it = impl().classes.find(clsid);
    if (it == impl().classes.end()) return REGDB_E_CLASSNOTREG;
    factory = it->second.create;
  }
  // Called outside the lock: a constructor may itself create components.
  return factory(riid, ppv);
}

}  // namespace veyra

namespace {
// One value per thread, so creations running in parallel do not see each other's context. Outside
// a creation it reads as in-process.
thread_local DWORD creationContext = CLSCTX_INPROC_SERVER;
}  // namespace

DWORD currentCreationContext() { return creationContext; }

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv) {
  // Cleared before the checks, so the caller finds null after a refused aggregation too.
  if (ppv) *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // A factory may create further objects: each creation sees its own context.
  const DWORD outerContext = creationContext;
  // Only the exact local-server value counts as such; a mask that combines it with other flags is
  // treated as in-process.
  creationContext = context == CLSCTX_LOCAL_SERVER ? CLSCTX_LOCAL_SERVER : CLSCTX_INPROC_SERVER;
  const HRESULT hr = veyra::ClassTable::instance().create(clsid, riid, ppv);
  // Nested creations unwind like a stack: a local-server factory that creates an in-process object
  // sees the local-server context again afterwards.
  creationContext = outerContext;
  return hr;
}

HRESULT CLSIDFromProgID(const QString& progId, CLSID* out) {
  if (!out) return E_POINTER;
  auto clsid = veyra::ClassTable::instance().clsidFromProgId(progId);
  // An unknown or empty ProgID leaves a null id in the output, not the caller's old value.
  if (!clsid) {
    *out = GUID_NULL;
    return CO_E_CLASSSTRING;
  }
  *out = *clsid;
  return S_OK;
}
