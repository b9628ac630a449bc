// The transformer's identity, event mask and record.
#include "vector_transformer.h"

#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/event_msg.h"
#include "plugins/edit/shapewright/shapewright_classes.h"
#include "tagfile/bin_archiver.h"

namespace veyra::shapewright {

namespace {
constexpr std::int32_t kTransformerField = 100;
}

std::int64_t ClickStartIndex(std::uint32_t n, std::uint32_t lastHit, bool clickInPlace) {
  if (lastHit != kNoHit && clickInPlace) return std::int64_t{lastHit} - 1;
  return std::int64_t{n} - 1;
}

std::uint32_t ClickCandidate(std::uint32_t n, std::int64_t start, std::uint32_t i) {
  // A last hit from a longer list than today's wraps the same way as one below 0.
  const std::int64_t c = (start - std::int64_t{i}) % std::int64_t{n};
  return static_cast<std::uint32_t>(c < 0 ? c + n : c);
}

CVectorTransformer::CVectorTransformer() : CVectorObject(shapeClasses()[kTransformer]) {}

HRESULT CVectorTransformer::GetValidModes(char* modes, int count) {
  if (!modes) return E_POINTER;
  for (int i = 0; i < count; ++i) modes[i] = i < EditAlgorithm_Last ? 1 : 0;
  return S_OK;
}

std::vector<unsigned int> CVectorTransformer::EventMask() {
  return {msg::MouseMove,   msg::LButtonDown, msg::LButtonUp, msg::LButtonDblClk, msg::RButtonDblClk,
          msg::RButtonDown, msg::RButtonUp,   msg::KeyDown,   msg::KeyUp,         msg::SysKeyDown};
}

void CVectorTransformer::SaveClassFields(CBinFileArchiver* a) { a->SaveValue(kTransformerField); }

void CVectorTransformer::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  // Records written without it load all the same.
  if (recordEnd >= a->GetPosition() + 4) {
    std::int32_t ignored = 0;
    a->LoadValue(ignored);
  }
  SetVersion(classInfo().tagVersion);
}

}  // namespace veyra::shapewright
