#pragma once
// A design of the real pattern as the image view's screenshot tests show it: one screen of
// 256 shades over the ground, its pixels varied so that neighbours differ, shown at blend
// opacity 10 (screens only, as the design window shows a design without a picture).
#include <QString>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "testsupport/image_view_shades.h"
#include "testsupport/test_design.h"

namespace veyra::test {

struct ViewDesign {
  unsigned int width, height;
  double dropMM;  // at 2 pixels per millimetre
  _EDropKind kind;
};

// The design's first screen, or null.
inline ComPtr<IImageModel> firstScreenOf(IPattern* design) {
  ComPtr<IImageModelContainer> c;
  unsigned short models = 0;
  if (FAILED(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf())) || !c || FAILED(c->GetNrOfModels(&models)))
    return {};
  for (unsigned short i = 0; i < models; ++i) {
    ComPtr<IImageModel> m;
    _EModelType kind = ModelType_Screen;
    if (SUCCEEDED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) && m && SUCCEEDED(m->GetModelType(&kind)) &&
        kind == ModelType_Screen)
      return m;
  }
  return {};
}

// Writes the shades into the design's first screen.
inline bool shadeViewDesign(IPattern* design, unsigned int width, unsigned int height) {
  const ComPtr<IImageModel> m = firstScreenOf(design);
  if (!m) return false;
  for (unsigned int x = 0; x < width; ++x) {
    ILineData* line = nullptr;
    if (FAILED(m->ReadLines(int(x), 1, &line)) || !line) return false;
    for (unsigned int y = 0; y < height; ++y) line->SetPixel(y, viewDesignShade(x, y));
    line->Release();
    if (FAILED(m->WriteLines(int(x), 1))) return false;
  }
  return true;
}

// A new design named path, not yet saved; null with the failed step in *error.
inline ComPtr<IPattern> makeViewDesign(const QString& path, const ViewDesign& s, QString* error) {
  ComPtr<IPattern> design;
  auto failed = [&](const char* step, IUnknown* object) {
    *error = QString::fromLatin1(step) + ": " + errorText(object);
    if (design) design->Destroy();
    return ComPtr<IPattern>();
  };
  if (FAILED(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf())))
    return failed("pattern", nullptr);
  if (FAILED(design->SetName(path))) return failed("name", design.Get());
  if (FAILED(design->NewFile(s.width, s.height, s.dropMM, s.kind, 2, 2, 0x00A0C0E0, HalftoneMode_256,
                             CompressMode_Compressed, 0)))
    return failed("new file", design.Get());
  ComPtr<IColorInfo> info;
  ComPtr<IBaseColor> colour;
  if (FAILED(design->GetColorInfo(info.ReleaseAndGetAddressOf())) ||
      FAILED(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf())) ||
      FAILED(colour->SetRGBColor(0x2050C0)) ||
      FAILED(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                 CompressMode_Compressed, CMYKProperty_None, 0)))
    return failed("screen", design.Get());
  if (!shadeViewDesign(design.Get(), s.width, s.height)) return failed("shades", design.Get());
  if (FAILED(design->SetBlendOpacity(10, 0))) return failed("blend opacity", design.Get());
  if (FAILED(design->OverlayInitialize(1))) return failed("overlay", design.Get());
  return design;
}

}  // namespace veyra::test
