// The tool's parameters taken from the first working copy.
#include "take_parameters.h"

#include "framework/veyra_exception.h"
#include "plugins/edit/vector_tools/transformer/attribute_propagation.h"

namespace veyra::vector_tools {

namespace {

// Sets the flag for its lifetime, then gives it back its value.
struct FlagScope {
  explicit FlagScope(char& f) : flag(f), was(f) { flag = 1; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  ~FlagScope() { flag = was; }
  char& flag;
  char was;
};

}  // namespace

void TakeParametersFrom(IVectorObj* copy, IVectorObj* tool, IEditBasicDialog* dialog, char& takingParameters) {
  if (!copy || !tool) VEYRA_THROW(CVeyraException::Unexpected);
  WriteColours(tool, ColourKind::Stroke, ReadColours(copy, ColourKind::Stroke));
  WriteColours(tool, ColourKind::Fill, ReadColours(copy, ColourKind::Fill));
  VectorPen pen = ReadPen(copy);
  // Exactly 11 entries: missing ones 0, surplus ones dropped.
  pen.dash.lengths.resize(kDialogDashLength);
  WritePen(tool, pen);
  ReadEditValues(EditPartOf(copy).Get(), pen);
  WriteEditValues(EditPartOf(tool).Get(), pen);
  if (dialog) {
    FlagScope taking(takingParameters);
    ShowPen(dialog, pen);
  }
  if (pen.edgeToEdge) {
    short fillScreen = 0, strokeScreen = 0;
    VEYRA_CHECK(copy->GetTouchFitScreen(&fillScreen, &strokeScreen), copy);
    VEYRA_CHECK(tool->SetTouchFitScreen(fillScreen, strokeScreen), tool);
  }
}

}  // namespace veyra::vector_tools
