#pragma once
// Designs for the open-area scan's tests and its benchmark: the test design's first package
// with `screens` 8-bit screens (stamped pixels, raster graphs of every kind, minimum dots),
// optionally a second package holding screens of its own, made current.
#include <QString>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace veyra::open_area::test {

struct ScanDesign {
  unsigned int width = 48, height = 32;
  int screens = 3;  // screens beside the ground in package 0
  _ECompressMode mode = CompressMode_Compressed;
  int packageScreens = 0;     // screens of a second package, made current; 0: none
  bool stamp = true;          // the test design's stamped pixels
  bool firstCurrent = false;  // the first package stays current (its virtual screens stand for the second's)
};

inline void must(HRESULT hr, const char* step) {
  if (FAILED(hr)) throw veyra::test::DesignError(step);
}

// Graphs by screen: a ramp with a bend, values past 4095 (a foreign file), and the rest as
// the design makes them; minimum dots of 0 to 30 %.
inline void giveGraphs(IPattern* design, unsigned short n) {
  ComPtr<IScreenInfo> info;
  must(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), "screen information");
  for (unsigned short k = 1; k < n; ++k) {
    std::vector<unsigned short> graph(256);
    for (int v = 0; v < 256; ++v)
      graph[std::size_t(v)] = static_cast<unsigned short>(k % 3 == 2 ? v * 20 : (v * v * 4095) / (255 * 255));
    (void)info->SetRasterGraph(k, 256, graph.data());
    (void)info->SetDotSize(k, float((k * 7) % 31), 100.0f);
  }
}

inline ComPtr<IPattern> makeScanDesign(const QString& path, const ScanDesign& s) {
  veyra::test::DesignSpec spec;
  spec.width = s.width, spec.height = s.height, spec.minimal = true;
  ComPtr<IPattern> design = veyra::test::buildDesign(path, spec);
  ComPtr<IColorInfo> info;
  must(design->GetColorInfo(info.ReleaseAndGetAddressOf()), "colour information");
  auto add = [&](unsigned short package, int count) {
    for (int i = 0; i < count; ++i) {
      ComPtr<IBaseColor> colour;
      must(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), "colour");
      must(colour->SetRGBColor(0x102030u * unsigned(i + 1) & 0xFFFFFFu), "colour value");
      must(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour.Get(), 0, package, 1, 0, -1, 1, 0, s.mode,
                                               CMYKProperty_None, 0),
           "screen");
    }
  };
  add(0, s.screens - 1);
  if (s.packageScreens > 0) {
    ComPtr<IImageModelContainerHeader> header;
    must(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), "container header");
    must(header->AddImageModelContainer(QStringLiteral("Motif"), QString(), 4, 2, s.width / 2, s.height / 2, 0xFFFFFF,
                                        0, s.mode),
         "second package");
    add(1, s.packageScreens);
  }
  if (s.stamp) veyra::test::restampDesign(design.Get(), 3);
  unsigned short n = 0;
  ComPtr<IScreenInfoHeader> screens;
  must(design->GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), "screen header");
  must(screens->GetNrOfScreens(0, &n), "screens");
  giveGraphs(design.Get(), n);
  if (s.packageScreens > 0 && !s.firstCurrent) must(design->SetCurrentPackage(1, 0), "current package");
  return design;
}

}  // namespace veyra::open_area::test
