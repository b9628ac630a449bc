#pragma once
// The constants that make a vector class: its identity, its numbers in the module manager,
// its tag record's sub id and version, and the resource ids of its description.
#include "platform/guid.h"

namespace veyra::vector {

struct VectorClassInfo {
  const char* name;  // the class name, "VectorLine"
  CLSID clsid;
  int moduleNr;
  int sequenceNr;
  short tagSubId;
  short tagVersion;
  // Resource ids of the toolbar bitmap and of the menu name, tooltip and status texts; a
  // text id of 0 gives no text.
  int bitmapId;
  int menuNameId;
  int toolTipId;
  int statusTextId;
  // Whether the class draws through the object handler and answers its sink.
  bool objectHandlerSink;
};

inline constexpr short kVectorObjectMainId = 21884;

}  // namespace veyra::vector
