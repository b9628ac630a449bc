#pragma once
// Where the design document's objects are made, and the count of what keeps the library in
// use. There are no apartments: the pattern apartment's classes are made directly on the
// caller's thread, each creation counted as a dispatch of the pattern thread (the memory
// manager reorganises only outside one). The class objects keep their two kinds: the
// apartment kind refuses every outer object, the standard kind only one that asks for
// more than IUnknown.
#include <QString>

#include "platform/class_table.h"
#include "platform/unknown.h"

struct IClassFactory : IUnknown {
  VEYRA_INTERFACE(IClassFactory, IUnknown, "{00000001-0000-0000-C000-000000000046}")
  virtual HRESULT CreateInstance(IUnknown* u_pUnkOuter, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(int u_boLock) = 0;
};

namespace veyra::pattern {

enum class ClassObjectKind : int {
  Apartment = 1,  // made "in the pattern apartment"
  Standard = 2,   // made in the caller's apartment
};

// Makes an object of a class and hands out riid; it cannot be aggregated.
using ServerCreator = HRESULT (*)(REFIID riid, void** ppv);

// The class object of one of the library's classes (CLASS_E_CLASSNOTAVAILABLE for others).
HRESULT GetServerClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

// The module lock: every object and every held class object of the library takes one.
void LockModule();
void UnlockModule();
long ModuleLockCount();

// Held by each object of the library for its whole life.
class ModuleLock {
 public:
  ModuleLock() { LockModule(); }
  ~ModuleLock() { UnlockModule(); }
  ModuleLock(const ModuleLock&) : ModuleLock() {}
  ModuleLock& operator=(const ModuleLock&) { return *this; }
};

// Brackets a call into an object of the pattern apartment with the process-wide dispatch
// counter.
class PatternDispatch {
 public:
  PatternDispatch();
  ~PatternDispatch();
  PatternDispatch(const PatternDispatch&) = delete;
  PatternDispatch& operator=(const PatternDispatch&) = delete;
};

// The creation of an apartment class: directly, inside one dispatch.
HRESULT CreateInPatternApartment(ServerCreator creator, REFIID riid, void** ppv);

struct ServerClass {
  CLSID clsid;
  const char* progId;    // versioned
  const char* viProgId;  // version independent
  ClassObjectKind kind;
  ServerCreator creator;
};

namespace detail {
// Creation the way of the class object's kind, without an outer object.
HRESULT createByKind(ClassObjectKind kind, ServerCreator creator, REFIID riid, void** ppv);
bool registerServerClass(const ServerClass& info, ClassFactoryFn tableFactory);
template <ServerCreator Creator, ClassObjectKind Kind>
HRESULT tableFactory(REFIID riid, void** ppv) {
  return createByKind(Kind, Creator, riid, ppv);
}
}  // namespace detail

// Enters a class in the library's class objects and in the process's class table, where
// creation by class id goes the way of its kind:
//   const bool registered = RegisterServerClass<&createRawData, ClassObjectKind::Apartment>(
//       CLSID_RawData, "Quorvane.RawData.1", "Quorvane.RawData");
template <ServerCreator Creator, ClassObjectKind Kind>
bool RegisterServerClass(const CLSID& clsid, const char* progId, const char* viProgId) {
  return detail::registerServerClass({clsid, progId, viProgId, Kind, Creator}, &detail::tableFactory<Creator, Kind>);
}

}  // namespace veyra::pattern
