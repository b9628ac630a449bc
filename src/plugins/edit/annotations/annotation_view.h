#pragma once
// What the annotations' drawing shares: file positions in a tile's view pixels and the
// rendering colour space of the settings.
#include <QPoint>

#include "framework/interfaces/general_settings.h"
#include "plugins/edit/annotations/annotation_obj.h"

namespace veyra::annotations {

// A file position in the tile's view pixels, relative to the view start.
QPoint toView(const AnnotationTile& t, _EDropKind dropKind, int fx, int fy);
_ERenderingColorSpace renderingColorSpace();

}  // namespace veyra::annotations
