#pragma once
// The optional parts of a design the header talks to: each is asked for by interface and
// left alone when the design does not have it.
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/tag_object.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra::models {

// Null when from is null or does not answer I.
template <class I>
ComPtr<I> queryPeer(IUnknown* from) {
  ComPtr<I> out;
  if (from && FAILED(from->QueryInterface(iid_of<I>(), reinterpret_cast<void**>(out.ReleaseAndGetAddressOf())))) out = nullptr;
  return out;
}

// The record of a stored object; one that has none is a programming error.
inline ComPtr<ITagObject> tagOf(IUnknown* o) {
  ComPtr<ITagObject> t;
  if (!o || FAILED(o->QueryInterface(iid_of<ITagObject>(), reinterpret_cast<void**>(t.ReleaseAndGetAddressOf()))) || !t)
    VEYRA_THROW(CVeyraException::NullPointer);
  return t;
}

// The design's colour information as the header reaches it; null while the design has none.
inline ComPtr<IColorInfo> colorInfoOf(IUnknown* pattern) {
  const ComPtr<IPatternDesignData> data = queryPeer<IPatternDesignData>(pattern);
  if (!data) return nullptr;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(data->GetColorInfo(info.ReleaseAndGetAddressOf()), data.Get());
  return info;
}

}  // namespace veyra::models
