#pragma once
// The test command "Mask from polygon": a function command on the plug-in base that renders a
// star with a soft edge of 5 (Replace) through the mask creator into the current package's
// quick mask, or its first mask where it has none. Its update area is the whole design; the
// test's handle on the instance.
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "platform/unknown.h"

#define FENCEMARK_MASK_COMMAND_CLSID "{2F6B9E13-8C4A-4D71-B5E2-7A0C93D1F468}"
inline constexpr int kMaskFromPolygonNr = 4213;

// The star's points in design pixels, for a design of at least 64 x 48.
inline constexpr int kStarPoints[][2] = {{32, 4},  {37, 17}, {58, 18}, {41, 27}, {48, 42},
                                         {32, 33}, {16, 42}, {23, 27}, {6, 18},  {27, 17}};
inline constexpr int kStarSoft = 5;

// The model the command renders into: the quick mask, else the first mask; -1 for none.
inline int maskModelOf(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> models;
  if (!design || FAILED(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf())) || !models) return -1;
  ComPtr<IImageModel> quick;
  short nr = -1;
  if (SUCCEEDED(models->GetQuickMask(quick.ReleaseAndGetAddressOf(), &nr)) && nr >= 0) return nr;
  unsigned short count = 0;
  if (FAILED(models->GetNrOfModels(&count))) return -1;
  for (unsigned short m = 0; m < count; ++m) {
    ComPtr<IImageModel> model;
    _EModelType type = ModelType_Screen;
    if (SUCCEEDED(models->GetImageModel(model.ReleaseAndGetAddressOf(), m)) && SUCCEEDED(model->GetModelType(&type)) &&
        type == ModelType_Mask)
      return m;
  }
  return -1;
}

struct IMaskFromPolygonCommand : IUnknown {
  VEYRA_INTERFACE(IMaskFromPolygonCommand, IUnknown, "{2F6B9E14-8C4A-4D71-B5E2-7A0C93D1F468}")
  // The id of the last job whose end the command heard of, and whether it failed.
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
};
