#pragma once
// The proxy's one call on the screen information of a checked screen.
#include <type_traits>

#include "framework/interfaces/screen_info.h"
#include "pattern_proxy_p.h"

namespace veyra::import {
namespace proxy_detail {

template <class A>
void requireArgument(A a) {
  if constexpr (std::is_pointer_v<A>) VEYRA_REQUIRE_OUT(a);
}

}  // namespace proxy_detail

template <class... P, class... A>
HRESULT CPatternProxy::onScreen(unsigned short screen, HRESULT (IScreenInfo::*call)(unsigned short, P...), A... args) {
  VEYRA_COM_TRY(proxy_detail::requireArgument(args), ...);
  const unsigned short s = anyScreen(screen);
  const ComPtr<IScreenInfo> si = screenInfo();
  VEYRA_CHECK((si.Get()->*call)(s, args...), si.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
