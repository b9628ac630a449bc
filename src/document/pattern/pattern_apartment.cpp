/*
 * Keeps the library's class objects and the count of module locks. Registration enters a class
 * both in the object map here and in the process's class table, which gives two ways to the same
 * creator: through a class object's CreateInstance, or through createByKind. Both wrap the
 * apartment kind in a counted dispatch and call the standard kind directly.
 */
#include "document/pattern/pattern_apartment.h"

#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>

#include "services/service_registry/process_values.h"

namespace veyra::pattern {

namespace {

std::atomic<long> g_moduleLocks{0};

// A class object: the object map holds the first reference; every further holder keeps
// the module locked.
class CServerClassObject final : public IClassFactory {
 public:
  CServerClassObject(ClassObjectKind kind, ServerCreator creator) : kind_(kind), creator_(creator) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!interfaceMatches<IClassFactory>(riid)) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override {
    const std::lock_guard g(mutex_);
    // The map's own reference is number 1 and does not count as use. Going from 1 to 2 locks the
    // module, 2 to 3 changes nothing, and Release unlocks it on the way from 2 back to 1.
    if (++refs_ == 2) LockModule();
    return refs_;
  }
  ULONG Release() override {
    ULONG left = 0;
    {
      const std::lock_guard g(mutex_);
      left = --refs_;
      if (left == 1) UnlockModule();
    }
    // Done after the guard's block has ended, because the mutex is a member and must not be
    // destroyed while locked.
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateInstance(IUnknown* u_pUnkOuter, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (kind_ == ClassObjectKind::Apartment) {
      if (u_pUnkOuter) return CLASS_E_NOAGGREGATION;
      return CreateInPatternApartment(creator_, riid, ppv);
    }
    if (u_pUnkOuter && riid != iid_of<IUnknown>()) return CLASS_E_NOAGGREGATION;
    // The classes cannot be aggregated: their creators refuse any outer object.
    if (u_pUnkOuter) return CLASS_E_NOAGGREGATION;
    return creator_(riid, ppv);
  }
  HRESULT LockServer(int u_boLock) override {
    if (u_boLock)
      LockModule();
    else
      UnlockModule();
    return S_OK;
  }

 private:
  // Private, so that the object can end only through Release.
  ~CServerClassObject() = default;

  const ClassObjectKind kind_;
  const ServerCreator creator_;
  std::mutex mutex_;
  ULONG refs_ = 1;
};

struct MapEntry {
  ServerClass info;
  CServerClassObject* classObject = nullptr;  // made on first request, kept for the process
};

struct ObjectMap {
  // The map's own references go at process end; class objects still held elsewhere live on.
  ~ObjectMap() {
    for (auto& [clsid, entry] : classes)
      if (entry.classObject) entry.classObject->Release();
  }
  std::mutex mutex;
  std::unordered_map<GUID, MapEntry> classes;
};

ObjectMap& objectMap() {
  // Built on first use: libraries register their classes during static initialisation.
  static ObjectMap map;
  return map;
}

}  // namespace

void LockModule() { g_moduleLocks.fetch_add(1, std::memory_order_acq_rel); }
void UnlockModule() { g_moduleLocks.fetch_sub(1, std::memory_order_acq_rel); }
long ModuleLockCount() { return g_moduleLocks.load(std::memory_order_acquire); }

PatternDispatch::PatternDispatch() { IncrementPatternSTAInsideDispatch(); }
PatternDispatch::~PatternDispatch() { DecrementPatternSTAInsideDispatch(); }

HRESULT CreateInPatternApartment(ServerCreator creator, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // A local object, so the dispatch count is lowered again even if the creator throws.
  const PatternDispatch dispatch;
  return creator(riid, ppv);
}

HRESULT GetServerClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ObjectMap& map = objectMap();
  const std::lock_guard g(map.mutex);
  const auto it = map.classes.find(rclsid);
  if (it == map.classes.end()) return CLASS_E_CLASSNOTAVAILABLE;
  MapEntry& entry = it->second;
  // Made under the map's lock, so two first requests cannot create two class objects. It stays in
  // the map even if the interface asked for next is refused.
  if (!entry.classObject) {
    entry.classObject = new (std::nothrow) CServerClassObject(entry.info.kind, entry.info.creator);
    if (!entry.classObject) return E_OUTOFMEMORY;
  }
  return entry.classObject->QueryInterface(riid, ppv);
}

namespace detail {

HRESULT createByKind(ClassObjectKind kind, ServerCreator creator, REFIID riid, void** ppv) {
  if (kind == ClassObjectKind::Apartment) return CreateInPatternApartment(creator, riid, ppv);
  return creator(riid, ppv);
}

bool registerServerClass(const ServerClass& info, ClassFactoryFn tableFactory) {
  {
    ObjectMap& map = objectMap();
    const std::lock_guard g(map.mutex);
    // The first registration of a class id wins; a second one returns false and does not reach the
    // class table.
    if (!map.classes.try_emplace(info.clsid, MapEntry{info}).second) return false;
  }
  // Runs after the map's lock is released, so the class table is never entered while that lock is
  // held here.
  return ClassTable::instance().registerClass(
      {info.clsid, QString::fromLatin1(info.progId), QString::fromLatin1(info.viProgId), QString(), tableFactory, {}});
}

}  // namespace detail

}  // namespace veyra::pattern
