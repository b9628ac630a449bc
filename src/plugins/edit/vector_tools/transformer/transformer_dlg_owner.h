#pragma once
// What the transformer's page calls on its tool, and what it reads from it when it opens.
// The tool's operations throw CVeyraException; the page shows the failure and goes on.
namespace veyra::vector_tools {

// The tool's state the page starts from. Columns count along step A (distance x, shift y),
// rows along step B (shift x, distance y); both counts are 1 while the grid is off.
struct TransformerDlgState {
  bool repeat = false;
  unsigned int columns = 1, rows = 1;
  double distX = 0, distY = 0, shiftX = 0, shiftY = 0;  // millimetres
  bool ignoreGroupSelection = false;
  double resX = 1, resY = 1;  // pixels per millimetre of the design
};

class ITransformerDlgOwner {
 public:
  virtual ~ITransformerDlgOwner() = default;
  virtual TransformerDlgState DlgState() const = 0;
  // Re-creates the step-and-repeat copies from the page's grid accessors; update also
  // refreshes the handler, the page and the view.
  virtual void RefreshSelectionDisplay(bool update) = 0;
  virtual void SetMoveX(double mm) = 0;
  virtual void SetMoveY(double mm) = 0;
  virtual void SetScaleXY(double factorX, double factorY) = 0;
  virtual void SetScaleProportional(bool on) = 0;
  virtual void SetScaleStrokeWidth(bool on) = 0;
  virtual void SetRotation(double degrees) = 0;
  virtual void SetIgnoreGroupSelection(bool on) = 0;
  // The grid copies become objects of the design (a duplicate with the grid on).
  virtual void DuplicateSelection() = 0;
  virtual void MoveIntoRepeat() = 0;
};

}  // namespace veyra::vector_tools
