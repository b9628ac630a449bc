#pragma once
// The box and the ellipse: an axis-parallel rectangle of position and size, rotated by an
// angle, its outline four points (X, Y), (X, Y + H), (X + W, Y + H), (X + W, Y). The box
// draws the rectangle, the ellipse the ellipse inscribed in the points' bounds. The user
// drags and rotates them through the object handler or types the values into the page.
#include "shape_tool.h"

namespace veyra::vector_tools {

struct RectValues {
  double x = 0, y = 0, width = 0, height = 0;  // millimetres
  double angle = 0;                            // degrees, as the angle control shows it
  bool operator==(const RectValues&) const = default;
};

class CVectorRect : public CShapeTool {
 public:
  explicit CVectorRect(ShapeClass c);

  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectChanged(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  RectValues values();
  // Each stores a changed value; with rebuild the outline follows and goes to the handler.
  void SetPosX(double mm, bool rebuild);
  void SetPosY(double mm, bool rebuild);
  void SetWidth(double mm, bool rebuild);
  void SetHeight(double mm, bool rebuild);
  // Stores a changed angle, or any with force; with send the handler turns to it, with force
  // announcing the change.
  void SetAngle(double degrees, bool send, bool force);
  void RebuildOutline();
  // All five values 0.
  void Clear();

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  void aborted() override { Clear(); }
  void AddShapeToPath(QPainterPath& path) override;
  std::uint64_t ClassFieldBytes() override { return 40; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  void set(double RectValues::*field, double mm, bool rebuild);
  void takeHandlerAngle();
  QRectF outlineBounds();

  RectValues v_;
};

class CVectorBox : public CVectorRect {
 public:
  CVectorBox() : CVectorRect(kBox) {}
};

class CVectorEllipse : public CVectorRect {
 public:
  CVectorEllipse() : CVectorRect(kEllipse) {}
};

}  // namespace veyra::vector_tools
