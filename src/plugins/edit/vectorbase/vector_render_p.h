#pragma once
// What one Render call of a vector object reads: a copy of the object's state taken under its
// lock, the block in view pixels, and the copies the repeat places in it.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/pixmap.h"
#include "plugins/edit/vectorbase/vector_data.h"

struct IPattern;
struct _VectorRenderData;

namespace veyra::vector {

// Bounds in millimetres as design pixels, one more on each side; none for an empty outline.
std::array<std::int32_t, 4> pixelRectOf(const QRectF& bounds, double resX, double resY);

struct PassModel {
  unsigned short number;
  _EPixmapType type;
  unsigned int colour;
};

// Where the object lies: enough to tell whether a block sees it, and where its copies go.
struct Placement {
  std::array<double, 6> matrix{};
  double resX = 0, resY = 0, drop = 0;  // drop in millimetres
  _EDropKind dropKind = DropKind_None;
  QRectF bounds;  // with the pen, millimetres
};

struct RenderState : Placement {
  IPattern* pattern = nullptr;
  IPattern* addPattern = nullptr;
  std::vector<unsigned short> addStrokeModels, addFillModels;
  unsigned short package = 0;
  _EEditAlgorithm algorithm = EditAlgorithm_DrawNone;
  unsigned char opacity = 255;
  bool edgeToEdge = false;
  short touchFitFill = kNoTouchFitScreen, touchFitStroke = kNoTouchFitScreen;
  GraphicState graphics;
  QPainterPath shape;  // object coordinates
  std::vector<PassModel> fillModels, strokeModels;
  bool stroked = false;
  bool display = true;
  bool antiAlias = false;            // partial coverage at the outline's edges
  std::optional<QPainterPath> clip;  // design pixels
  std::vector<QPointF> copies;       // the translation (dx, dy) of every copy, millimetres
};

// The block of a Render call; the zoom is already whole per repeat.
struct RepeatBlock {
  int posx, posy, w, h, viewStartX, viewStartY, fileStartX, fileStartY, fileWidth, fileHeight;
  double zoomX, zoomY;
};

// The buffers and the block of one Render call; the scales are view pixels per millimetre.
struct RenderTarget {
  void** buffers;
  int nrOfBuffers;
  int posx, posy, w, h, tileWidth, tileHeight, viewStartX, viewStartY;
  double sx, sy;
  const _VectorRenderData* data;
};

unsigned char opacityByte(unsigned int percent);
// The selected entries of a model list as a pass draws them.
std::vector<PassModel> passModels(const ModelList& list);
// The fill pass, then the stroke pass: every copy of s.shape into a coverage image, whose
// dirty part is blended into each buffer that takes one of the pass's models.
void renderCopies(const RenderTarget& t, const RenderState& s);
// The translations of the copies of the object that meet the block.
std::vector<QPointF> repeatCopies(const Placement& s, const RepeatBlock& b);
// Whether the object itself (no copies) meets the block.
bool blockVisible(const Placement& s, const RepeatBlock& b);

}  // namespace veyra::vector
