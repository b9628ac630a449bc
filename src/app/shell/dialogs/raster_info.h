#pragma once
// The halftone raster of a design under a shape paint cursor, row by row for the raster
// information window: for every shown screen and picture of the current package the printed
// dots under the cursor, and from the dots around the one nearest the centre the raster size
// (dot rows per centimetre) and angle. With another cursor the rows show what the design's
// eye-dropper entries hold.
#include <QPointF>
#include <QString>
#include <vector>

#include "app/shell/dialogs/cursor_probe.h"
#include "framework/interfaces/angle_mode.h"
#include "framework/interfaces/general_settings.h"

struct IPattern;
struct IRenderPipeline;
struct IArea;

namespace veyra::app::shelldialogs {

struct RasterRow {
  QString name, size, angle;
};

// Without a cursor nothing is measured.
struct RasterQuery : CursorQuery {
  _EAngleMode angleMode = AngleMode_East_CCW;
};

struct RasterReading {
  bool skipped = false;  // the process's feature tables were in use: nothing was read
  std::vector<RasterRow> rows;
  // The last row's measurement, which the window draws over the cursor area.
  bool valid = false;
  double size = 0, angle = 0;  // dot rows per centimetre; degrees, counter-clockwise from x
  int cursorWidth = 0, cursorHeight = 0;
  double resX = 0, resY = 0;  // pixels per millimetre
};

// Throws the failing component's error; error 2 when the user held Escape.
RasterReading readRaster(const RasterQuery& q);

struct RasterFit {
  double size = 0;   // dot rows per centimetre; 0 with fewer than 16 dots
  double angle = 0;  // degrees in [0, 90)
};

// The raster through dot centres in millimetres (x right, y up): the dot nearest `centre`, its
// eight nearest neighbours, and the means of their frequencies and angles (counter-clockwise
// from x, folded into [0, 90): a square raster looks the same turned by 90°) within 5 of the
// nearest one's.
// `diagonal` is the block's diagonal in millimetres, the farthest any neighbour may lie.
RasterFit fitRaster(const std::vector<QPointF>& dots, QPointF centre, double diagonal);

// The raster of a block of w columns of h pixels (bottom up), 1 where a dot is printed and 0
// elsewhere, at the resolutions in pixels per millimetre; the block is labelled in place. Error
// 2 when the process's cancel flag is raised while the dots are measured.
RasterFit measureDots(unsigned char* dots, int w, int h, double resX, double resY);

// The unit of the raster sizes: rows per inch, or per centimetre for the other units.
QString rasterUnitText(_ELengthUnit unit);

}  // namespace veyra::app::shelldialogs
