// The tool's parameters taken from the first working copy.
#include "take_parameters.h"

#include <algorithm>
#include <array>

#include "framework/interfaces/edit_plugin.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"
#include "plugins/edit/shapewright/transformer/attribute_propagation.h"

namespace veyra::shapewright {

namespace {

// Sets the flag for its lifetime, then gives it back its value.
struct FlagScope {
  // The old value is copied before the body sets the flag to 1, so a scope opened inside another
  // one restores 1 and leaves the clearing to the outer scope.
  explicit FlagScope(char& f) : flag(f), was(f) { flag = 1; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  // Runs on a throw as well, so a failing call inside the scope cannot leave the flag set.
  ~FlagScope() { flag = was; }
  char& flag;
  char was;
};

// The returned pointer holds its own reference; an object without the edit interface fails the
// check rather than giving a null pointer back.
ComPtr<IEditPlugIn> editPartOf(IVectorObj* obj) {
  ComPtr<IEditPlugIn> edit;
  VEYRA_CHECK(queryInterface(obj, &edit), obj);
  return edit;
}

}  // namespace

// Colours are carried over first, then the pen values are read from the copy in one block before
// the first of them is set on the tool, so a failing pen read leaves the tool's pen as it was. The
// dialog comes after the tool and may be null.
void TakeParametersFrom(IVectorObj* copy, IVectorObj* tool, IEditBasicDialog* dialog, char& takingParameters) {
  if (!copy || !tool) VEYRA_THROW(CVeyraException::Unexpected);
  WriteColours(tool, ColourKind::Stroke, ReadColours(copy, ColourKind::Stroke));
  WriteColours(tool, ColourKind::Fill, ReadColours(copy, ColourKind::Fill));
  _EVectorJoiningMode joining{};
  _EVectorLineCap startCap{}, endCap{};
  _EVectorFillMode fillMode{};
  _EVectorDashCap dashCap{};
  double width = 0, miter = 0;
  float dashOffset = 0;
  // GetDashPattern fills this with task memory that belongs to this function from then on.
  float* dashes = nullptr;
  int dashCount = 0;
  VEYRA_CHECK(copy->GetVectorJoiningMode(&joining), copy);
  VEYRA_CHECK(copy->GetVectorLineCap(&startCap, &endCap), copy);
  VEYRA_CHECK(copy->GetVectorStrokeWidth(&width), copy);
  VEYRA_CHECK(copy->GetVectorMiterLimit(&miter), copy);
  VEYRA_CHECK(copy->GetVectorFillMode(&fillMode), copy);
  VEYRA_CHECK(copy->GetVectorDashCap(&dashCap), copy);
  VEYRA_CHECK(copy->GetDashPattern(&dashOffset, &dashes, &dashCount), copy);
  // Exactly 11 entries: missing ones 0, surplus ones dropped.
  std::array<float, kDialogDashLength> dash{};
  // A count of 4 copies four values and leaves seven zeros, a count of 15 copies eleven, and a
  // negative count copies nothing.
  std::copy_n(dashes, std::clamp(dashCount, 0, kDialogDashLength), dash.begin());
  // Freed before the setters below, since one of them may throw; from here on the values live in
  // the local array.
  CoTaskMemFree(dashes);

  VEYRA_CHECK(tool->SetVectorJoiningMode(joining), tool);
  VEYRA_CHECK(tool->SetVectorLineCap(startCap, endCap), tool);
  VEYRA_CHECK(tool->SetVectorStrokeWidth(width), tool);
  VEYRA_CHECK(tool->SetVectorMiterLimit(miter), tool);
  VEYRA_CHECK(tool->SetVectorFillMode(fillMode), tool);
  VEYRA_CHECK(tool->SetVectorDashCap(dashCap), tool);
  VEYRA_CHECK(tool->SetDashPattern(dashOffset, dash.data(), kDialogDashLength), tool);

  const ComPtr<IEditPlugIn> from = editPartOf(copy), to = editPartOf(tool);
  unsigned int opacity = 0;
  _EEditAlgorithm algorithm{};
  char edgeToEdge = 0;
  VEYRA_CHECK(from->GetOpacity(&opacity), from.Get());
  VEYRA_CHECK(from->GetAlgorithm(&algorithm), from.Get());
  VEYRA_CHECK(from->GetEdgeToEdge(&edgeToEdge), from.Get());
  VEYRA_CHECK(to->SetOpacity(opacity), to.Get());
  VEYRA_CHECK(to->SetAlgorithm(algorithm), to.Get());
  VEYRA_CHECK(to->SetEdgeToEdge(edgeToEdge), to.Get());

  // The flag is up just while the dialog takes the values, so whoever reads it can tell this
  // update from a user's edit.
  if (dialog) {
    FlagScope taking(takingParameters);
    VEYRA_CHECK(dialog->SetVectorObjParameter(joining, startCap, endCap, fillMode, width, miter, opacity, dashCap,
                                              dashOffset, dash.data(), kDialogDashLength, algorithm, edgeToEdge),
                dialog);
  }
  // The screens are carried over just for an edge-to-edge object; otherwise the tool keeps the
  // ones it had.
  if (edgeToEdge) {
    short fillScreen = 0, strokeScreen = 0;
    VEYRA_CHECK(copy->GetTouchFitScreen(&fillScreen, &strokeScreen), copy);
    VEYRA_CHECK(tool->SetTouchFitScreen(fillScreen, strokeScreen), tool);
  }
}

}  // namespace veyra::shapewright
