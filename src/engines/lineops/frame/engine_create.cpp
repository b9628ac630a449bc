/*
 * Creates a component by class id and hands it its creation record, throwing at the first step
 * that fails.
 */
#include "engine_create.h"

namespace veyra::lineops {

ComPtr<IVeyraCreate> createAndConfigure(REFCLSID clsid, std::initializer_list<std::int32_t> record) {
  ComPtr<IVeyraCreate> create;
  const HRESULT hr = createInstance<IVeyraCreate>(clsid, create.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // Copied because Create takes a pointer to writable bytes, while an initializer list is const.
  std::vector<std::int32_t> bytes(record);
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(bytes.data()),
                             static_cast<unsigned int>(bytes.size() * sizeof(std::int32_t))),
              create.Get());
  return create;
}

}  // namespace veyra::lineops
