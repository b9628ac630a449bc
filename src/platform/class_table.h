#pragma once
// The process-wide class table: class id <-> ProgID <-> factory <-> kind.
//
// Linked libraries register their classes while they load (VEYRA_REGISTER_CLASS); the
// plug-in registrar adds the classes of each plug-in library it loads. Creation of an
// unknown class answers REGDB_E_CLASSNOTREG, so a missing component is reported and
// skipped rather than fatal.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "com_creation.h"
#include "unknown.h"

namespace veyra {

using ClassFactoryFn = HRESULT (*)(REFIID riid, void** ppv);

struct ClassInfo {
  CLSID clsid;
  QString progId;                    // versioned, e.g. "Veyra.Pattern.1"
  QString versionIndependentProgId;  // e.g. "Veyra.Pattern"; may be empty
  QString kind;                      // plug-in kind or component category; may be empty
  ClassFactoryFn create = nullptr;
  QString origin;  // library the class came from (empty: linked in)
};

class ClassTable {
 public:
  static ClassTable& instance();

  // Adds or replaces the entry of info.clsid. A null class id or factory is refused.
  bool registerClass(const ClassInfo& info);
  bool unregisterClass(REFCLSID clsid);

  std::optional<ClassInfo> find(REFCLSID clsid) const;
  // Matches the versioned or the version-independent ProgID, exactly.
  std::optional<CLSID> clsidFromProgId(const QString& progId) const;
  std::vector<CLSID> classesOfKind(const QString& kind) const;
  std::vector<ClassInfo> all() const;

  HRESULT create(REFCLSID clsid, REFIID riid, void** ppv) const;

 private:
  ClassTable() = default;
  struct Impl;
  Impl& impl() const;
};

// Registers a class of a linked library while it loads:
//   VEYRA_REGISTER_CLASS(CPattern, "{...}", "Veyra.Pattern.1", "Veyra.Pattern", "")
#define VEYRA_REGISTER_CLASS(Class, clsidText, progId, viProgId, kind)                \
  namespace {                                                                         \
  const bool veyraRegistered_##Class = ::veyra::ClassTable::instance().registerClass( \
      {GUID::parse(clsidText),                                                        \
       QStringLiteral(progId),                                                        \
       QStringLiteral(viProgId),                                                      \
       QStringLiteral(kind),                                                          \
       [](REFIID riid, void** ppv) { return createComObject<Class>(riid, ppv); },     \
       {}});                                                                          \
  }

}  // namespace veyra

// The component-model entry points the components call.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);
HRESULT CLSIDFromProgID(const QString& progId, CLSID* out);

template <ComInterface T>
HRESULT createInstance(REFCLSID clsid, T** out) {
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<T>(), reinterpret_cast<void**>(out));
}
template <ComInterface T>
ComPtr<T> createInstance(REFCLSID clsid, HRESULT* hr = nullptr) {
  ComPtr<T> p;
  const HRESULT r = createInstance<T>(clsid, p.ReleaseAndGetAddressOf());
  if (hr) *hr = r;
  return p;
}
