#pragma once
// What the transformer reads of its selection for a clipboard shape: the objects' extent, the
// screens they draw with, and the order the shape takes them in.
#include <cstdint>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj.h"
#include "platform/com_ptr.h"
#include "plugins/edit/vector_tools/transformer/transformer_clipboard_plan.h"

namespace veyra::vector_tools {

// The union of the objects' bounding rectangles, with the pen for an object that has stroke
// colours, without it otherwise; objects is not empty. Failures throw CVeyraException.
ShapeExtent SelectionExtent(const std::vector<ComPtr<IVectorObj>>& objects, double resX, double resY);

struct ShapeScreens {
  std::vector<short> used;         // the source screens the objects draw with, ascending
  bool picture = false;            // an object draws with its package's picture model
  std::vector<std::size_t> order;  // positions in the selection, package by package
};
// The objects' stroke and fill models as screens of their packages. Failures throw.
ShapeScreens UsedScreens(IPattern* source, const std::vector<ComPtr<IVectorObj>>& objects);

}  // namespace veyra::vector_tools
