#pragma once
// The image object: a vector object without a drawing tool of its own. Whoever makes it sets
// its outline, matrix and models through the common setters; selecting it shows an empty
// page and starts no drawing, and it takes no events from the view.
#include "shape_tool.h"

namespace veyra::vector_tools {

class CVectorImageObject : public CShapeTool {
 public:
  CVectorImageObject() : CShapeTool(kImageObject, ObjHdlMode_Polygon) {}

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  std::vector<unsigned int> EventMask() override { return {}; }
};

}  // namespace veyra::vector_tools
