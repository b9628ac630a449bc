#pragma once
// The test command "Paint stroke": a function command on the plug-in base that paints a
// First, Middle ... Last stroke of soft dabs (BlendDensity, or Sharpen or Clone, each dab
// after its PreUndo) through the design's repeater into the first 8-bit screen of the
// current package. Its update area is the stroke's box, which
// runs past the design's right and bottom edges; the test's handle on the instance.
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/repeater.h"
#include "platform/com_ptr.h"
#include "platform/unknown.h"

#define TILEMERE_PAINT_STROKE_CLSID "{5B2E7C91-4D3A-4F68-A1C7-0E9D84B6F352}"
inline constexpr int kPaintStrokeNr = 4216;

// Dab k of the stroke covers kStrokeDab x kStrokeDab design pixels from (kStrokeX + k,
// kStrokeY + k / 2); the box holds every dab, corners included.
inline constexpr int kStrokeDab = 6, kStrokeDabs = 7, kStrokeX = 18, kStrokeY = 10;
inline constexpr int kStrokeX2 = kStrokeX + kStrokeDabs - 1 + kStrokeDab - 1;
inline constexpr int kStrokeY2 = kStrokeY + (kStrokeDabs - 1) / 2 + kStrokeDab - 1;

// The model the stroke paints: the first 8-bit model of the package that is not virtual; -1
// when there is none.
inline int strokeModelOf(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> models;
  if (!design || FAILED(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf())) || !models) return -1;
  unsigned short count = 0;
  if (FAILED(models->GetNrOfModels(&count))) return -1;
  for (unsigned short m = 0; m < count; ++m) {
    ComPtr<IImageModel> model;
    _EPixmapType type = PixmapType_None;
    char isVirtual = 1;
    if (FAILED(models->GetImageModel(model.ReleaseAndGetAddressOf(), m)) || FAILED(model->GetPixmapType(&type)) ||
        FAILED(model->GetVirtualProperty(&isVirtual)))
      continue;
    if ((type == PixmapType_L08Compressed || type == PixmapType_L08Expanded) && !isVirtual) return m;
  }
  return -1;
}

// The soft stroke: a line traced from (kSoftX1, kSoftY1) to (kSoftX2, kSoftY2) with a
// kSoftDab² cosine brush through a zone of the model, written back inside the stroke's box.
inline constexpr int kSoftDab = 5, kSoftX1 = 20, kSoftY1 = 12, kSoftX2 = 27, kSoftY2 = 16;

// The stroke's paint mode: BlendDensity unless the environment's TILEMERE_PAINT_STROKE_MODE
// says "sharpen", "clone" or "soft" (the tests of the real program), or the test sets it.
struct IPaintStrokeCommand : IUnknown {
  VEYRA_INTERFACE(IPaintStrokeCommand, IUnknown, "{C3A91F5E-6B27-4E0D-9F48-2D7B5E1A06C4}")
  virtual void setMode(_EBufferApplyMode mode) = 0;
  // The id of the last job whose end the command heard of, and whether it failed.
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
};
