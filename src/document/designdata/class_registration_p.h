#pragma once
// Registration of the design data classes: a construction that fails on its own check
// answers E_INVALIDARG, one that runs out of memory E_OUTOFMEMORY.
#include <new>

#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::designdata {

template <class T>
HRESULT createDesignDataObject(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  try {
    ComPtr<T> obj = makeComObject<T>();
    return obj->QueryInterface(riid, ppv);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const CVeyraException& e) {
    return e.errNumber() == 1 ? E_OUTOFMEMORY : E_INVALIDARG;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace veyra::designdata

#define VEYRA_REGISTER_DESIGN_DATA_CLASS(Class, clsidText, progId, viProgId)                              \
  namespace {                                                                                             \
  const bool veyraRegistered_##Class =                                                                    \
      ::veyra::ClassTable::instance().registerClass({GUID::parse(clsidText),                              \
                                                     QStringLiteral(progId),                              \
                                                     QStringLiteral(viProgId),                            \
                                                     QString(),                                           \
                                                     &::veyra::designdata::createDesignDataObject<Class>, \
                                                     {}});                                                \
  }
