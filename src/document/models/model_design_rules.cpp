/*
 * Answers screen questions and switches visibility through the design utilities, keeping no state
 * of its own; a design without the needed screen or colour information yields an empty list or an
 * unchanged toggle.
 */
#include "model_design_rules_p.h"

#include "framework/interfaces/image_model_container_header.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/design_utils/visibility_helpers.h"
#include "peer_query_p.h"

namespace veyra::models {

bool isTwoLevel(IPattern* pattern, unsigned short package, unsigned short model) {
  return halftoneModeOf(pattern, package, model, HalftoneMode_256) == HalftoneMode_2;
}

std::vector<unsigned short> cmykModelsOf(IPattern* pattern, unsigned short package, unsigned short model) {
  std::vector<unsigned short> models;
  if (!partOf(pattern, &IPattern::GetScreenInfoHeader)) return models;
  short positions[4] = {-1, -1, -1, -1};
  if (!::IsModelCMYK(pattern, model, package, positions)) return models;
  for (short p : positions) {
    // Slots start at -1 and the first negative one ends the list: {4, 5, -1, -1} gives models 4
    // and 5, and an entry after a gap would be dropped.
    if (p < 0) break;
    models.push_back(static_cast<unsigned short>(p));
  }
  return models;
}

void showModel(IPattern* pattern, IImageModelContainerHeader* header, unsigned short package, unsigned short model,
               bool shown) {
  short bkgPackage = -1;
  if (header) VEYRA_CHECK(header->GetPackageNrForBkgStructure(&bkgPackage), header);
  // The sign is tested before the cast, since -1 would become 65535 and match a package of that
  // number. This branch returns before colour information is looked at, so the background toggles
  // without it.
  if (header && model == 0 && bkgPackage >= 0 && package == static_cast<unsigned short>(bkgPackage)) {
    VEYRA_CHECK(header->SetBkgStructureToggleStatus(shown ? 1 : 0), header);
    return;
  }
  if (colorInfoOf(pattern)) ::SetToggleForModel(pattern, package, model, shown ? SelectStatus_On : SelectStatus_Off);
}

void showPackage(IPattern* pattern, unsigned short package) {
  if (!colorInfoOf(pattern)) return;
  ::ToggleAllScreensOfPackage(pattern, package, SelectStatus_On, false);
  ::TogglePictureOfPackage(pattern, package, SelectStatus_On, false);
}

}  // namespace veyra::models
