#pragma once
// The data every vector object shares, with its defaults: identity, edit parameters and the
// graphics (pen, fill rule, transformation, outline, models). The record sections and the
// handler-data stream write these fields; the classes add their own behind them.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/vector_obj.h"

namespace veyra::vector {

// The models a stroke or a fill is drawn into, with the colour per model. The stored form
// keeps a selected count beside the count; both are set together.
struct ModelList {
  std::uint32_t selected = 0;
  std::vector<std::uint16_t> numbers;
  std::vector<std::uint32_t> colours;
  std::vector<std::int32_t> pixmapTypes;

  std::uint32_t count() const { return static_cast<std::uint32_t>(numbers.size()); }
  void clear() { *this = ModelList{}; }
  bool operator==(const ModelList&) const = default;
};

struct PointF {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const PointF&) const = default;
};

struct GraphicState {
  _EVectorJoiningMode joining = VectorJoiningMode_Miter;
  _EVectorLineCap startCap = VectorLineCap_Flat;
  _EVectorLineCap endCap = VectorLineCap_Flat;
  _EVectorDashCap dashCap = VectorDashCap_Flat;
  double strokeWidth = 1.0;
  double miterLimit = 10.0;
  float flatness = 0.25f;
  float dashOffset = 0.0f;
  std::vector<float> dashes;
  bool operator==(const GraphicState&) const = default;
};

inline constexpr double kMaxStrokeWidth = 500.0;
inline constexpr short kNoTouchFitScreen = -2;
inline constexpr int kNrOfEditAlgorithms = EditAlgorithm_Last;

struct VectorCommonData {
  // identity
  std::uint64_t offsetToNext = 0;
  _EObjRenderMode renderMode = ObjRenderMode_Vector;
  std::array<std::int32_t, 4> rect{};  // minimum x, minimum y, maximum x, maximum y (design pixels)
  char displayObject = 1;
  // edit
  _EEditAlgorithm algorithm = EditAlgorithm_DrawNone;
  char edgeToEdge = 0;
  std::uint16_t packageNr = 0;
  std::uint32_t opacity = 100;
  ModelList strokeModels;
  char modifyAlphaMask = 0;
  std::uint16_t tempModelForProtection = 0xFFFF;
  // graphics
  GraphicState graphics;
  _EVectorFillMode fillMode = VectorFillMode_Alternate;
  std::array<double, 6> matrix{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
  std::vector<PointF> points;
  ModelList fillModels;
  short touchFitFill = kNoTouchFitScreen;
  short touchFitStroke = kNoTouchFitScreen;
  char pathValid = 0;
  char objectSelected = 0;
};

}  // namespace veyra::vector
