#include "funclib/design_utils/model_queries_opacity.h"

#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries_access_p.h"

using namespace veyra::design_utils::detail;

namespace {

bool readOpacity(IImageModel* model, unsigned short* opacity) {
  if (!model) return false;
  VEYRA_CHECK(model->GetModelOpacity(opacity), model);
  return true;
}

void writeOpacity(IImageModel* model, unsigned short opacity) {
  if (model) VEYRA_CHECK(model->SetModelOpacity(opacity), model);
}

ComPtr<IImageModel> screenModel(IPattern* pattern, unsigned short package, unsigned short screen) {
  return modelAt(pattern, package, screenModelPosition(pattern, package, screen));
}

ComPtr<IImageModel> pictureModel(IPattern* pattern, unsigned short package) {
  return modelAt(pattern, package, picturePosition(pattern, package));
}

}  // namespace

bool GetScreenOpacity(IPattern* pattern, unsigned short package, unsigned short screen, unsigned short* opacity) {
  VEYRA_REQUIRE_OUT(opacity);
  *opacity = 0;
  return readOpacity(screenModel(pattern, package, screen).Get(), opacity);
}

bool GetPictureOpacity(IPattern* pattern, unsigned short package, unsigned short* opacity) {
  VEYRA_REQUIRE_OUT(opacity);
  *opacity = 0;
  return readOpacity(pictureModel(pattern, package).Get(), opacity);
}

void SetScreenOpacity(IPattern* pattern, unsigned short package, unsigned short screen, unsigned short opacity) {
  writeOpacity(screenModel(pattern, package, screen).Get(), opacity);
}

void SetPictureOpacity(IPattern* pattern, unsigned short package, unsigned short opacity) {
  writeOpacity(pictureModel(pattern, package).Get(), opacity);
}

std::vector<unsigned int> GetModelOpacitiesOfPackage(IPattern* pattern, unsigned short package) {
  const ComPtr<IImageModelContainer> container = containerOf(pattern, package);
  unsigned short count = 0;
  VEYRA_CHECK(container->GetNrOfModels(&count), container.Get());
  std::vector<unsigned int> opacities(count, 0xFFFFFFFFu);
  for (unsigned short i = 0; i < count; ++i) {
    unsigned short opacity = 0;
    if (readOpacity(modelAt(pattern, package, i).Get(), &opacity)) opacities[i] = opacity;
  }
  return opacities;
}

void GetImageModelFromScreen(IPattern* pattern, unsigned short package, unsigned short screen, IImageModel** out) {
  VEYRA_REQUIRE_OUT(out);
  ComPtr<IImageModel> model = screenModel(pattern, package, screen);
  if (model) *out = model.Detach();
}
