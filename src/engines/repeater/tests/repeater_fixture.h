#pragma once
// The repeater's tests: the shared design of real lines in memory, the repeater created on
// it, and what the tests ask of the repeater besides its blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/repeater.h"
#include "framework/qv_error.h"
#include "testsupport/line_model_design.h"

namespace veyra::test::repeater {

using FakeDesign = veyra::test::LineDesign;
using FakeModel = veyra::test::LineModel;

inline std::int64_t posMod(std::int64_t v, std::int64_t n) { return linePosMod(v, n); }
inline unsigned tileValue(int type, std::int64_t x, std::int64_t y) { return defaultTileValue(type, x, y); }
inline int bytesOf(int type) { return bytesOfPixmapType(type); }
inline ComPtr<ILineData> newLine(int bytes) { return newLineOf(bytes); }
inline unsigned pixelOf(ILineData* l, unsigned i) { return pixelOfLine(l, i); }

inline HRESULT createRepeater(IPattern* design, int dropKind, ComPtr<IRepeater>& out, IRawData* raw = nullptr) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Repeater);
  EXPECT_TRUE(c);
  _RepeaterCreateInfo info;
  info.eDropKind = dropKind;
  info.pPattern = design;
  info.pRawData = raw;
  info.boNoObserver = 1;
  const HRESULT hr = c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  out = c.As<IRepeater>();
  return hr;
}

inline int lastError(IUnknown* obj) {
  ComPtr<IQVError> err = ComPtr<IUnknown>(obj).As<IQVError>();
  int n = -1;
  if (err) err->GetError(&n);
  return n;
}

// An event of the design, as the observer service hands it to the repeater.
inline HRESULT inform(IRepeater* r, _EObserverEvent event, const void* data, int size,
                      unsigned long source = FakeDesign::kObserverId) {
  ComPtr<IObserverSink> sink = ComPtr<IUnknown>(r).As<IObserverSink>();
  return sink->InformedAction(source, event, static_cast<unsigned char*>(const_cast<void*>(data)), size);
}

}  // namespace veyra::test::repeater
