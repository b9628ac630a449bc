#pragma once
// The twelve vector tools of the module, in the order the module lists them: each is a
// vector object of the shared body with its class's constants. What a class draws and
// stores of its own comes with the class.
#include <array>

#include "plugins/edit/vectorbase/vector_object.h"

namespace veyra::vector_tools {

using vector::VectorClassInfo;

// Indexed as the module lists its classes.
enum ShapeClass : int {
  kTransformer,
  kLine,
  kBox,
  kPolygon,
  kEllipse,
  kNPolygon,
  kSpline,
  kPDFPath,
  kStar,
  kBSpline,
  kText,
  kImageObject,
  kNrOfClasses
};

const std::array<VectorClassInfo, kNrOfClasses>& shapeClasses();

template <ShapeClass C>
class CShape : public vector::CVectorObject {
 public:
  CShape() : CVectorObject(shapeClasses()[C]) {}
};

// A new object of the class, holding its self-references (ended by FinalDestroy).
vector::CVectorObject* newShape(ShapeClass c);

}  // namespace veyra::vector_tools
