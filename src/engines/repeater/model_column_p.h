#pragma once
// One model line lent by a model for the length of a scope: given back discarded unless
// it was written, on failure as on success. The lent line carries a reference of the
// caller's, dropped before the line goes back.
#include <cstdint>

#include "framework/interfaces/image_model.h"
#include "framework/veyra_exception.h"

namespace veyra::repeater {

class ModelColumn {
 public:
  // secondary: the line belongs to the background or a secondary package.
  ModelColumn(IImageModel* model, bool secondary) : model_(model), secondary_(secondary) {}
  ModelColumn(const ModelColumn&) = delete;
  ModelColumn& operator=(const ModelColumn&) = delete;
  ~ModelColumn() {
    if (line_) giveBack(false);
  }

  // Finishes the line held and borrows column x.
  ILineData* read(std::int64_t x) {
    finish();
    const int column = static_cast<int>(x);
    const HRESULT hr =
        secondary_ ? model_->ReadLinesFromSecondaryPackages(column, 1, &line_) : model_->ReadLines(column, 1, &line_);
    if (FAILED(hr) || !line_) {
      line_ = nullptr;
      ::MakeException(FAILED(hr) ? hr : E_POINTER, model_, VEYRA_SOURCE_FILE, __LINE__);
    }
    x_ = column;
    return line_;
  }
  // Gives the line back unchanged.
  void finish() {
    if (line_) checked(giveBack(false));
  }
  // Gives the line back as changed.
  void write() {
    if (line_) checked(giveBack(true));
  }

 private:
  HRESULT giveBack(bool written) {
    line_->Release();
    line_ = nullptr;
    if (written) return secondary_ ? model_->WriteLinesIntoSecondaryPackages(x_, 1) : model_->WriteLines(x_, 1);
    return secondary_ ? model_->DiscardLinesFromSecondaryPackages(x_, 1) : model_->DiscardLines(x_, 1);
  }
  void checked(HRESULT hr) {
    if (FAILED(hr)) ::MakeException(hr, model_, VEYRA_SOURCE_FILE, __LINE__);
  }

  IImageModel* model_;
  bool secondary_;
  ILineData* line_ = nullptr;
  int x_ = 0;
};

}  // namespace veyra::repeater
