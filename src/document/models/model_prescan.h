#pragma once
// The models of a stored design as the memory budget needs them before any container is
// loaded: read from the property records of each package's container tag.
#include <functional>
#include <vector>

#include "memory_budget.h"
#include "package_table.h"

class CBinFileArchiver;

namespace veyra::models {

// halftone(package, model) gives the screen's halftone mode. Every place and count is
// checked against the file before it is read; a table pointing elsewhere throws.
std::vector<ModelMemoryItem> prescanStoredModels(CBinFileArchiver* a, const PackageTable& t, short headerVersion,
                                                 const std::function<_EHalftoneMode(int, int)>& halftone);

}  // namespace veyra::models
