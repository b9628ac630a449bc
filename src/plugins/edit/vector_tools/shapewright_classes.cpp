// The class table of the vector tools: identities, module and sequence numbers, tag
// records and the resource ids of their descriptions.
#include "shapewright_classes.h"

#include "plugins/edit/vector_tools/line/vector_line.h"
#include "plugins/edit/vector_tools/pdf/vector_pdf_path.h"
#include "plugins/edit/vector_tools/shapes/counted_shapes.h"
#include "plugins/edit/vector_tools/shapes/image_object.h"
#include "plugins/edit/vector_tools/shapes/vector_bspline.h"
#include "plugins/edit/vector_tools/shapes/vector_polygon.h"
#include "plugins/edit/vector_tools/shapes/vector_rect.h"
#include "plugins/edit/vector_tools/shapes/vector_spline.h"
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"

namespace veyra::vector_tools {

// Supplies the constants of the twelve vector classes and creates the object that belongs to a
// ShapeClass. Both functions follow the same enumeration: the table by position, since CShape
// indexes it with the enum value, and newShape by name. A new class therefore needs an enumerator
// before kNrOfClasses, a row at the same position and a case in the switch.
const std::array<VectorClassInfo, kNrOfClasses>& shapeClasses() {
  // name, class id, module, sequence, tag sub id, tag version, bitmap, menu, tooltip, status, handler sink
  static const std::array<VectorClassInfo, kNrOfClasses> table{{
      {"VectorTransformer", GUID::parse("{FFB78DB4-B24F-4024-9940-76854DF27848}"), 4709, 1300, 100, 100, 203, 105, 104,
       106, false},
      {"VectorLine", GUID::parse("{D16009D5-652A-4D3F-8BC4-45CAD90CD680}"), 4700, 1310, 10, 100, 202, 102, 101, 103,
       true},
      {"VectorBox", GUID::parse("{CB7A26C3-C9ED-465C-8F4E-9B93093894DE}"), 4703, 1340, 40, 100, 204, 108, 107, 109,
       true},
      {"VectorPolygon", GUID::parse("{D8CC0BC9-2997-40C6-A11E-38534AD7030C}"), 4705, 1360, 60, 100, 209, 111, 110, 112,
       true},
      {"VectorEllipse", GUID::parse("{1CC3F5C5-BFA7-476E-BDEC-7A7AC44B83EA}"), 4704, 1350, 50, 100, 215, 114, 113, 115,
       true},
      {"VectorNPolygon", GUID::parse("{95236B8C-4BD5-40C4-8496-E51F14ED24E7}"), 4706, 1370, 70, 100, 216, 117, 116, 118,
       true},
      {"VectorSpline", GUID::parse("{F836157F-9DD0-48F8-B4ED-28D348FA9E2F}"), 4701, 1320, 20, 101, 218, 123, 122, 124,
       true},
      {"VectorPDFPath", GUID::parse("{963BF04E-58A4-47AC-9A63-534382EF7E86}"), 4710, 1385, 110, 100, 219, 0, 0, 0,
       false},
      {"VectorStar", GUID::parse("{204CD14F-411D-400B-827C-5CB8E9B2E000}"), 4707, 1380, 80, 100, 217, 120, 119, 121,
       true},
      {"VectorBSpline", GUID::parse("{7446B88D-5856-42FE-8540-D7C46C408C5D}"), 4711, 1315, 120, 100, 220, 126, 125, 127,
       true},
      {"VectorText", GUID::parse("{0E9A9C3F-77E7-494C-85CA-144010344626}"), 4708, 1390, 90, 100, 224, 129, 128, 130,
       true},
      {"VectorImageObject", GUID::parse("{739374E0-A3DB-47A3-87CC-1B358F70A84D}"), 4712, 1395, 130, 100, 231, 132, 131,
       133, false},
  }};
  // The table is built once, on the first call, and lives until the program ends, so references
  // into it stay valid. Row order is not checked by the compiler: kSpline is 6 and must find
  // VectorSpline in the seventh row, or its objects would carry another class's id and tag
  // version.
  return table;
}

vector::CVectorObject* newShape(ShapeClass c) {
  // Without a default label the compiler can warn when a new enumerator has no case here.
  switch (c) {
    case kTransformer: return new CVectorTransformer;
    case kLine: return new CVectorLine;
    case kBox: return new CVectorBox;
    case kPolygon: return new CVectorPolygon;
    case kEllipse: return new CVectorEllipse;
    case kNPolygon: return new CVectorNPolygon;
    case kSpline: return new CVectorSpline;
    case kPDFPath: return new CVectorPDFPath;
    case kStar: return new CVectorStar;
    case kBSpline: return new CVectorBSpline;
    case kText: return new CVectorText;
    case kImageObject: return new CVectorImageObject;
    // The count is not a class; it is named only to complete the switch and leads to the null
    // return below.
    case kNrOfClasses: break;
  }
  // Reached for kNrOfClasses and for a number cast to ShapeClass that matches no enumerator, so
  // callers with an unchecked value have to test for null.
  return nullptr;
}

}  // namespace veyra::vector_tools
