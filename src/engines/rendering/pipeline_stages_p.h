#pragma once
// The pipeline's stage-by-stage calls: each stage of the chain in order, as a start stage
// when it is one, else as an inner stage when it is one.
#include "engines/rendering/render_pipeline_p.h"

namespace veyra::rendering {

template <class Start, class Inner>
void CRenderPipeline::eachStage(Start start, Inner inner) {
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    ComPtr<IRenderer> stage = chain_[i];
    ComPtr<IStartRenderer> s;
    HRESULT hr = stage.As(s.ReleaseAndGetAddressOf());
    if (SUCCEEDED(hr)) {
      VEYRA_CHECK(start(s.Get()), s.Get());
      continue;
    }
    if (hr != E_NOINTERFACE) VEYRA_CHECK(hr, stage.Get());
    ComPtr<IInnerRenderer> n;
    hr = stage.As(n.ReleaseAndGetAddressOf());
    if (SUCCEEDED(hr))
      VEYRA_CHECK(inner(n.Get()), n.Get());
    else if (hr != E_NOINTERFACE)
      VEYRA_CHECK(hr, stage.Get());
  }
}

}  // namespace veyra::rendering
