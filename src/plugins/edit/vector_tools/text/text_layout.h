#pragma once
// A text laid out in a frame and turned into outlines: lines wrapped by words at the frame's
// width, each aligned near, centred or far, the first line's ascent at the frame's top. The
// glyphs come from the font at a large reference pixel size (pixel sizes are integers) and
// are scaled to the em size, so small em sizes keep their shapes.
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <vector>

#include "text_run.h"

namespace veyra::vector_tools {

inline constexpr int kReferencePixels = 1000;

// The font of a record at the reference size; an empty face is "Arial".
QFont FontFromRecord(const FontRecord& f);

struct LaidLine {
  int start = 0, length = 0;  // characters of the text
  double x = 0;               // the line's left edge after alignment, frame units
  double baseline = 0;        // below the frame's top
  double width = 0;           // the line's natural width
};

// The lines of text in a frame of the given width (alignment 1 centre, 2 far, else near).
std::vector<LaidLine> LayOutLines(const QString& text, const QFont& font, double emSize, double frameWidth,
                                  int alignment);
// The outline in the frame's downward coordinates (x right, y down from rect's top), then
// mirrored at the x axis, as the object's coordinates run.
QPainterPath TextOutline(const QString& text, const FontRecord& f, double emSize, const QRectF& rect, int alignment);

}  // namespace veyra::vector_tools
