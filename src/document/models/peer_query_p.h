#pragma once
// The optional parts of a design the header talks to: each is asked for by interface, or
// through IPattern, and left alone when the design does not have it.
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/tag_object.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra::models {

// Null when from is null or does not answer I.
template <class I>
ComPtr<I> queryPeer(IUnknown* from) {
  ComPtr<I> out;
  if (from && FAILED(from->QueryInterface(iid_of<I>(), reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()))))
    out = nullptr;
  return out;
}

// The record of a stored object; one that has none is a programming error.
inline ComPtr<ITagObject> tagOf(IUnknown* o) {
  ComPtr<ITagObject> t;
  if (!o || FAILED(o->QueryInterface(iid_of<ITagObject>(), reinterpret_cast<void**>(t.ReleaseAndGetAddressOf()))) || !t)
    VEYRA_THROW(CVeyraException::NullPointer);
  return t;
}

// A part the design hands out; null while it has none or does not carry it.
template <class I>
ComPtr<I> partOf(IPattern* pattern, HRESULT (IPattern::*get)(I**)) {
  ComPtr<I> part;
  if (!pattern) return part;
  const HRESULT hr = (pattern->*get)(part.ReleaseAndGetAddressOf());
  if (!patternCarries(hr)) return nullptr;
  VEYRA_CHECK(hr, pattern);
  return part;
}

inline ComPtr<IColorInfo> colorInfoOf(IPattern* pattern) { return partOf(pattern, &IPattern::GetColorInfo); }
inline ComPtr<IMaskInfoHeader> maskHeaderOf(IPattern* pattern) { return partOf(pattern, &IPattern::GetMaskInfoHeader); }

// Whether the design calls the package virtual; a design that cannot tell has none.
inline bool packageVirtual(IPattern* pattern, unsigned short package) {
  char isVirtual = 0;
  if (!pattern) return false;
  const HRESULT hr = pattern->IsPackageVirtual(package, &isVirtual);
  if (!patternCarries(hr)) return false;
  VEYRA_CHECK(hr, pattern);
  return isVirtual != 0;
}

// The number of shades the design gives the model's screen; fallback when it cannot tell.
inline _EHalftoneMode halftoneModeOf(IPattern* pattern, unsigned short package, unsigned short model,
                                     _EHalftoneMode fallback) {
  _EHalftoneMode mode = fallback;
  if (!pattern) return fallback;
  const HRESULT hr = pattern->GetHalftoneMode(package, model, &mode);
  if (!patternCarries(hr)) return fallback;
  VEYRA_CHECK(hr, pattern);
  return mode;
}

}  // namespace veyra::models
