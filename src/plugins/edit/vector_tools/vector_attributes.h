#pragma once
// The pen of a vector object as the tools take it over and hand it on: its line, fill and dash
// values, and the edit values its IEditPlugIn part keeps. Failures throw CVeyraException.
#include <vector>

#include "framework/interfaces/edit_basic_dialog.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/vector_obj.h"
#include "platform/com_ptr.h"

namespace veyra::vector_tools {

// The host's edit dialog shows a dash array of exactly this many entries.
inline constexpr int kDialogDashLength = 11;

struct VectorDash {
  float offset = 0;
  std::vector<float> lengths;
};

struct VectorPen {
  _EVectorJoiningMode joining{};
  _EVectorLineCap startCap{}, endCap{};
  double width = 0, miter = 0;
  _EVectorFillMode fillMode{};
  _EVectorDashCap dashCap{};
  VectorDash dash;
  unsigned int opacity = 0;
  _EEditAlgorithm algorithm{};
  char edgeToEdge = 0;
};

ComPtr<IEditPlugIn> EditPartOf(IVectorObj* object);

VectorDash ReadDash(IVectorObj* object);
void WriteDash(IVectorObj* object, const VectorDash& dash);

// The line, fill and dash values; the edit values stay as they are.
VectorPen ReadPen(IVectorObj* object);
void WritePen(IVectorObj* object, const VectorPen& pen);
// The opacity, algorithm and edge-to-edge flag.
void ReadEditValues(IEditPlugIn* edit, VectorPen& pen);
void WriteEditValues(IEditPlugIn* edit, const VectorPen& pen);

// The whole pen to the dialog, the dash array cut or padded with 0 to the dialog's length.
void ShowPen(IEditBasicDialog* dialog, const VectorPen& pen);

}  // namespace veyra::vector_tools
