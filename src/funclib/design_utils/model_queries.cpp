/*
 * Answers questions about single models and whole packages: virtual, compressed, alpha mask,
 * four-colour and halftone mode. Most queries first turn a screen or picture into a model
 * position, then fetch the model with modelAt and ask it for one property. A missing model is no
 * failure in itself; each query decides what it means, so the answers differ between them. Nothing
 * is cached, and each call reads the design anew.
 */
#include "funclib/design_utils/model_queries.h"

#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/error_numbers.h"
#include "funclib/design_utils/model_queries_access_p.h"

using namespace veyra::design_utils::detail;

namespace {

// The two failures of these queries carry the library's name as their source.
[[noreturn]] void failNoModel(int number, int line) { throw CVeyraException(number, "Motivo", line); }

bool isCompressedType(_EPixmapType type) {
  return type == PixmapType_L08Compressed || type == PixmapType_L12Compressed || type == PixmapType_TrCCompressed;
}

bool isCompressed(IImageModel* model) {
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model);
  return isCompressedType(type);
}

bool isVirtual(IImageModel* model) {
  char isVirtual = 0;
  VEYRA_CHECK(model->GetVirtualProperty(&isVirtual), model);
  return isVirtual != 0;
}

}  // namespace

// Screen 0 is answered before the design is checked, so a null design gives false there and an
// error for other screens.
bool IsScreenVirtual(IPattern* pattern, unsigned short package, unsigned short screen) {
  if (screen == 0) return false;
  VEYRA_REQUIRE_IN(pattern);
  unsigned short n = 0;
  char blotch = 0;
  const ComPtr<IColorwayHeader> colorway = currentColorwayOf(pattern);
  VEYRA_CHECK(colorway->GetNrOfScreens(&n, &blotch), colorway.Get());
  // The blotch is the last screen of the current colorway: with 5 screens counted and the blotch
  // flag set, screen 4 is the blotch. Testing n > 0 first keeps n - 1 from becoming -1.
  if (blotch && n > 0 && screen == n - 1) return false;
  const ComPtr<IImageModel> model = modelAt(pattern, package, screenModelPosition(pattern, package, screen));
  // A screen without a model counts as virtual, whereas IsPictureVirtual answers false for a
  // missing picture.
  return !model || isVirtual(model.Get());
}

bool IsPictureVirtual(IPattern* pattern, unsigned short package) {
  const ComPtr<IImageModel> model = modelAt(pattern, package, picturePosition(pattern, package));
  return model && isVirtual(model.Get());
}

bool IsPackageVirtual(IPattern* pattern, unsigned short package) {
  // The temporary container pointer lives until the end of this statement, so the raw pointer
  // stays valid throughout the inner call.
  return IsPackageVirtual(containerOf(pattern, package).Get());
}

bool IsPackageVirtual(IImageModelContainer* container) {
  VEYRA_REQUIRE_IN(container);
  unsigned short count = 0;
  _ModelProperties* raw = nullptr;
  VEYRA_CHECK(container->GetModelsProperties(&count, &raw), container);
  // Takes over the array at once, so it is freed with CoTaskMemFree on each return below.
  const TaskArray<_ModelProperties> properties(raw);
  if (!raw) return true;
  for (unsigned short i = 0; i < count; ++i) {
    const _ModelProperties& m = raw[i];
    // One model that passes all four tests settles the answer. A package holding only an alpha
    // mask and a temporary model is virtual, and so is an empty one.
    if (m.boNonDeleted && !m.boTemporary && !m.boVirtual && m.usModelType != ModelType_AlphaMask) return false;
  }
  return true;
}

bool IsPackageNullVirtual(IPattern* pattern) { return IsPackageVirtual(pattern, 0); }

bool IsScreenCompressed(IPattern* pattern, unsigned short screen) {
  const ComPtr<IImageModel> model = modelAt(pattern, 0, screenModelPosition(pattern, 0, screen));
  if (!model) failNoModel(veyra::design_utils::err::ModelNotRemovable, __LINE__);
  return isCompressed(model.Get());
}

// A package without a picture throws here, while IsModelCompressed answers false for an empty
// position.
bool IsPictureCompressed(IPattern* pattern, unsigned short package) {
  const ComPtr<IImageModel> model = modelAt(pattern, package, picturePosition(pattern, package));
  if (!model) failNoModel(veyra::design_utils::err::ModelOutOfRange, __LINE__);
  return isCompressed(model.Get());
}

bool IsModelCompressed(IPattern* pattern, unsigned short package, unsigned short position) {
  const ComPtr<IImageModel> model = modelAt(pattern, package, position);
  return model && isCompressed(model.Get());
}

bool IsAlphaMask(IPattern* pattern, unsigned short package, unsigned short position) {
  const ComPtr<IImageModel> model = modelAt(pattern, package, position);
  if (!model) return false;
  _EModelType type = ModelType_Screen;
  VEYRA_CHECK(model->GetModelType(&type), model.Get());
  return type == ModelType_AlphaMask;
}

bool IsModelCMYK(IPattern* pattern, unsigned short, unsigned short package, short positions[4]) {
  VEYRA_REQUIRE_OUT(positions);
  const ComPtr<IScreenInfoHeader> header = screenHeaderOf(pattern);
  unsigned short screens[4] = {};
  _ECMYKProperty properties[4] = {};
  unsigned int count = 0;
  VEYRA_CHECK(header->GetAllCMYKProperties(screens, properties, &count), header.Get());
  if (count == 0) return false;
  // Both arrays and the caller's positions hold four entries, so a larger count is refused before
  // anything is written to the caller.
  if (count > 4) VEYRA_THROW(veyra::design_utils::err::ValueOutOfKind);
  // All four are preset to -1 so that places beyond the count read as no model: with 3 four-colour
  // screens, positions[3] stays -1. A listed screen without a model in this package also gives a
  // negative position.
  for (int i = 0; i < 4; ++i) positions[i] = -1;
  for (unsigned int i = 0; i < count; ++i) positions[i] = screenModelPosition(pattern, package, screens[i]);
  return true;
}

_EHalftoneMode GetHalftoneMode(IPattern* pattern, unsigned short package, unsigned short position) {
  const ComPtr<IScreenInfoHeader> header = screenHeaderOf(pattern);
  short screen = 0;
  VEYRA_CHECK(header->GetScreenNrFromPosition(position, package, &screen), header.Get());
  // Screen 0, the background, and negative numbers have no halftone mode. Returning here also
  // keeps a negative number from being cast to a large unsigned screen number.
  if (screen < 1) return HalftoneMode_None;
  const ComPtr<IScreenInfo> info = veyra::design_utils::detail::screenInfoOf(pattern);
  unsigned short shades = 0;
  VEYRA_CHECK(info->GetNrOfShades(static_cast<unsigned short>(screen), &shades), info.Get());
  return static_cast<_EHalftoneMode>(shades);
}
