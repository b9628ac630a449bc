#pragma once
// Creating a template component (line data, line queries, scalers, setters, look-up
// appliers, fillers): created in process, initialised with its creation record, asked for
// the wanted interface. The target then holds the only reference.
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace veyra {

// record and size: the component's creation record (4 or 8 bytes by its kind). Every failed
// step throws CVeyraException with the callee's record; the target is left as it was.
template <class Itf>
void CreateTemplateComponent(ComPtr<Itf>& target, REFCLSID clsid, const void* record, unsigned int size) {
  ComPtr<IVeyraCreate> created;
  const HRESULT hr = createInstance<IVeyraCreate>(clsid, created.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_REQUIRE_IN(created.Get());
  VEYRA_CHECK(created->Create(static_cast<unsigned char*>(const_cast<void*>(record)), size), created.Get());
  ComPtr<Itf> wanted;
  VEYRA_CHECK(created.As(&wanted), created.Get());
  target = std::move(wanted);
}

}  // namespace veyra
