#pragma once
// Objects made by class id for the paint cursors: a failed creation throws with the
// creation's own record, a failed creation record with the object's.
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::paintcursors {

template <class T>
ComPtr<T> createObject(REFCLSID clsid) {
  HRESULT hr = S_OK;
  ComPtr<T> object = createInstance<T>(clsid, &hr);
  if (!object) ::MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return object;
}

// A line set or area given its creation record, asked for T.
template <class T, class Record>
ComPtr<T> createWithRecord(REFCLSID clsid, Record record) {
  const ComPtr<IVeyraCreate> create = createObject<IVeyraCreate>(clsid);
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  ComPtr<T> target;
  VEYRA_CHECK(create.As(target.ReleaseAndGetAddressOf()), create.Get());
  return target;
}

}  // namespace veyra::paintcursors
