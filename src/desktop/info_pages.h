#pragma once
// The comments and data pages of a design as "Label: value" lines, in the user's unit.
#include <QString>

#include "desktop/design_facts.h"

namespace veyra::desktop {

QString commentsPage(const DesignFacts& facts);
// Empty values for a unit the settings do not know.
QString dataPage(const DesignSize& size, int unit);

}  // namespace veyra::desktop
