// Reading and writing a vector object's pen, shared by the tools that take one over.
#include "vector_attributes.h"

#include <algorithm>
#include <array>
#include <memory>

#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::vector_tools {

// Moves a pen between a vector object, the edit interface queried from it and the host's dialog.
// ReadPen starts a new VectorPen and leaves opacity, algorithm and edgeToEdge at their defaults,
// so a complete pen also needs ReadEditValues on the interface from EditPartOf before ShowPen
// sends it out. The writers mirror the readers, value for value. The calls go through VEYRA_CHECK
// one by one, so a failure part way through a write leaves the earlier values already changed.
ComPtr<IEditPlugIn> EditPartOf(IVectorObj* object) {
  ComPtr<IEditPlugIn> edit;
  VEYRA_CHECK(queryInterface(object, &edit), object);
  return edit;
}

VectorDash ReadDash(IVectorObj* object) {
  VectorDash d;
  float* lengths = nullptr;
  int count = 0;
  VEYRA_CHECK(object->GetDashPattern(&d.offset, &lengths, &count), object);
  // Takes the array over before the vector's allocation, which may throw; the task memory is then
  // freed on that path too.
  const std::unique_ptr<float, decltype(&CoTaskMemFree)> owned(lengths, &CoTaskMemFree);
  if (count > 0 && lengths) d.lengths.assign(lengths, lengths + count);
  return d;
}

void WriteDash(IVectorObj* object, const VectorDash& dash) {
  // An empty pattern goes out as a count of 0, and its data pointer may then be null.
  VEYRA_CHECK(object->SetDashPattern(dash.offset, dash.lengths.data(), static_cast<int>(dash.lengths.size())), object);
}

VectorPen ReadPen(IVectorObj* object) {
  VectorPen p;
  VEYRA_CHECK(object->GetVectorJoiningMode(&p.joining), object);
  VEYRA_CHECK(object->GetVectorLineCap(&p.startCap, &p.endCap), object);
  VEYRA_CHECK(object->GetVectorStrokeWidth(&p.width), object);
  VEYRA_CHECK(object->GetVectorMiterLimit(&p.miter), object);
  VEYRA_CHECK(object->GetVectorFillMode(&p.fillMode), object);
  VEYRA_CHECK(object->GetVectorDashCap(&p.dashCap), object);
  p.dash = ReadDash(object);
  return p;
}

void WritePen(IVectorObj* object, const VectorPen& pen) {
  VEYRA_CHECK(object->SetVectorJoiningMode(pen.joining), object);
  VEYRA_CHECK(object->SetVectorLineCap(pen.startCap, pen.endCap), object);
  VEYRA_CHECK(object->SetVectorStrokeWidth(pen.width), object);
  VEYRA_CHECK(object->SetVectorMiterLimit(pen.miter), object);
  VEYRA_CHECK(object->SetVectorFillMode(pen.fillMode), object);
  VEYRA_CHECK(object->SetVectorDashCap(pen.dashCap), object);
  WriteDash(object, pen.dash);
}

void ReadEditValues(IEditPlugIn* edit, VectorPen& pen) {
  VEYRA_CHECK(edit->GetOpacity(&pen.opacity), edit);
  VEYRA_CHECK(edit->GetAlgorithm(&pen.algorithm), edit);
  VEYRA_CHECK(edit->GetEdgeToEdge(&pen.edgeToEdge), edit);
}

void WriteEditValues(IEditPlugIn* edit, const VectorPen& pen) {
  VEYRA_CHECK(edit->SetOpacity(pen.opacity), edit);
  VEYRA_CHECK(edit->SetAlgorithm(pen.algorithm), edit);
  VEYRA_CHECK(edit->SetEdgeToEdge(pen.edgeToEdge), edit);
}

void ShowPen(IEditBasicDialog* dialog, const VectorPen& pen) {
  std::array<float, kDialogDashLength> dash{};
  const std::vector<float>& lengths = pen.dash.lengths;
  // Lengths {3, 2} reach the dialog as 3, 2 and nine zeros; of twelve lengths the last is dropped.
  std::copy_n(lengths.begin(), std::min<std::size_t>(lengths.size(), dash.size()), dash.begin());
  VEYRA_CHECK(dialog->SetVectorObjParameter(pen.joining, pen.startCap, pen.endCap, pen.fillMode, pen.width, pen.miter,
                                            pen.opacity, pen.dashCap, pen.dash.offset, dash.data(), kDialogDashLength,
                                            pen.algorithm, pen.edgeToEdge),
              dialog);
}

}  // namespace veyra::vector_tools
