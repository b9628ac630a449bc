#pragma once
// A design's overview square as a fresh block renderer draws it: the reference that a saved
// overview and the thumbnails made of it are compared with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace veyra::test {

struct OverviewSquare {
  std::vector<unsigned int> pixels;  // edge x edge, the design in the top-left w x h
  unsigned int w = 0, h = 0;
};

// The design's screens fitted into an edge x edge square filled with ground first.
inline OverviewSquare renderOverviewSquare(IPattern* d, unsigned int edge, unsigned int ground) {
  OverviewSquare out;
  out.pixels.assign(std::size_t(edge) * edge, ground);
  ComPtr<IRawData> raw;
  EXPECT_EQ(d->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  if (!raw) return out;
  unsigned int wpx = 0, hpx = 0;
  double wmm = 0, hmm = 0;
  raw->GetWidthPixel(&wpx);
  raw->GetHeightPixel(&hpx);
  raw->GetWidthmm(&wmm);
  raw->GetHeightmm(&hmm);
  const auto side = [edge](double num, double den) {
    return std::max(1u, static_cast<unsigned int>(std::trunc(edge * num / den)));
  };
  out.w = wmm > hmm ? edge : side(wmm, hmm);
  out.h = wmm > hmm ? side(hmm, wmm) : edge;
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short colorway = 0;
  if (info) info->GetCurrentColorway(&colorway);
  _ModelPosition* models = nullptr;
  const unsigned short count = GetArrayForScreensOnInAllPackages(d, &models, 255, DisplayMode_Normal);
  ComPtr<IBlockRenderer> r;
  EXPECT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf()), S_OK);
  if (r) {
    EXPECT_EQ(r->SetPattern(d, static_cast<short>(colorway), count, models), S_OK) << errorText(r.Get()).toStdString();
    EXPECT_EQ(r->RenderBlockToBuffer(0, 0, out.pixels.data(), RenderBufferType_RGB, edge, edge, out.w, out.h,
                                     double(out.w) / wpx, double(out.h) / hpx, RenderUse_Overview),
              S_OK)
        << errorText(r.Get()).toStdString();
  }
  delete[] models;
  return out;
}

// The number of colours in the design's part of the square: 1 when only its ground is drawn.
inline std::size_t designColours(const OverviewSquare& s, unsigned int edge) {
  std::set<unsigned int> seen;
  for (unsigned int y = 0; y < s.h; ++y)
    for (unsigned int x = 0; x < s.w; ++x) seen.insert(s.pixels[std::size_t(y) * edge + x]);
  return seen.size();
}

}  // namespace veyra::test
