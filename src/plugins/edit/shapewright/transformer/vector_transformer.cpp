// The transformer's identity, event mask and record.
#include "vector_transformer.h"

#include "framework/interfaces/event_msg.h"
#include "plugins/edit/shapewright/shapewright_classes.h"
#include "tagfile/bin_archiver.h"

namespace veyra::shapewright {

namespace {
constexpr std::int32_t kTransformerField = 100;
}

CVectorTransformer::CVectorTransformer() : CVectorObject(shapeClasses()[kTransformer]) {}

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
