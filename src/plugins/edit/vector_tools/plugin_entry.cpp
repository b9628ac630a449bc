// The vector tools, edit plug-ins the module manager lists and the design's vector object
// list creates by class id; in the order of the module's object map.
#include "platform/plugin_entry.h"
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
#include "shapewright_classes.h"

using namespace veyra::vector_tools;

// Fills the module's class table with one row a tool: the C++ class, its class id, a program id
// ending in a version number, the same program id without it, and the category, which is
// EditPlugIn for each row. The table holds no drawing code; a tool's behaviour lives in the class
// named first, so the header declaring that class has to be included above. Objects are created by
// class id, so an id must stay unique and unchanged: with a new id, a design that names the old
// one no longer finds its class. A new tool needs its own row with an id of its own.
VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(CVectorTransformer, "{FFB78DB4-B24F-4024-9940-76854DF27848}",
                                        "Shapewright.VectorTransformer.1", "Shapewright.VectorTransformer",
                                        "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorLine, "{D16009D5-652A-4D3F-8BC4-45CAD90CD680}",
                                        "Shapewright.VectorLine.1", "Shapewright.VectorLine", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorBox, "{CB7A26C3-C9ED-465C-8F4E-9B93093894DE}", "Shapewright.VectorBox.1",
                                        "Shapewright.VectorBox", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorPolygon, "{D8CC0BC9-2997-40C6-A11E-38534AD7030C}",
                                        "Shapewright.VectorPolygon.1", "Shapewright.VectorPolygon", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorEllipse, "{1CC3F5C5-BFA7-476E-BDEC-7A7AC44B83EA}",
                                        "Shapewright.VectorEllipse.1", "Shapewright.VectorEllipse", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorNPolygon, "{95236B8C-4BD5-40C4-8496-E51F14ED24E7}",
                                        "Shapewright.VectorNPolygon.1", "Shapewright.VectorNPolygon", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorSpline, "{F836157F-9DD0-48F8-B4ED-28D348FA9E2F}",
                                        "Shapewright.VectorSpline.1", "Shapewright.VectorSpline", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorPDFPath, "{963BF04E-58A4-47AC-9A63-534382EF7E86}",
                                        "Shapewright.VectorPDFPath.1", "Shapewright.VectorPDFPath", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorStar, "{204CD14F-411D-400B-827C-5CB8E9B2E000}",
                                        "Shapewright.VectorStar.1", "Shapewright.VectorStar", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorBSpline, "{7446B88D-5856-42FE-8540-D7C46C408C5D}",
                                        "Shapewright.VectorBSpline.1", "Shapewright.VectorBSpline", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorText, "{0E9A9C3F-77E7-494C-85CA-144010344626}",
                                        "Shapewright.VectorText.1", "Shapewright.VectorText", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVectorImageObject, "{739374E0-A3DB-47A3-87CC-1B358F70A84D}",
                                        "Shapewright.VectorImageObject.1", "Shapewright.VectorImageObject",
                                        "EditPlugIn"))
