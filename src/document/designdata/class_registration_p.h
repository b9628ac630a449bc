#pragma once
// Registration of the design data classes: the class table's own, under their ProgIDs and
// without a kind.
#include "platform/class_table.h"

#define VEYRA_REGISTER_DESIGN_DATA_CLASS(Class, clsidText, progId, viProgId) \
  VEYRA_REGISTER_CLASS(Class, clsidText, progId, viProgId, "")
