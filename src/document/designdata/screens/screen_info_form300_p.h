#pragma once
// The package table of a screen in the 3.00 copy, which holds neither virtual packages nor
// the models that the older program does not know.
#include <functional>
#include <vector>

#include "document/designdata/screens/screen_info_record.h"
#include "framework/interfaces/image_model.h"

namespace veyra::designdata {

// One package of the design as the 3.00 copy sees it, for one screen.
struct PackageView {
  bool isVirtual = false;
  bool screenVirtual = false;  // the screen is virtual in this package
  std::vector<_ModelProperties> models;
};

// Models are counted as the container's copy holds them (document/models/copy_3_00.h);
// standsIn0(model): whether a virtual screen of package 0 is written as an empty stand-in.
std::vector<PackageEntry> packageTable300(const CScreenInfo& screen, const std::vector<PackageView>& packages,
                                          const std::function<bool(const _ModelProperties&)>& standsIn0);

}  // namespace veyra::designdata
