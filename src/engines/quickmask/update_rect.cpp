// The quick mask's rectangle: every column of the model scanned once for its filled
// region. A column is given back however its scan ends.
#include <algorithm>

#include "engines/lineops/frame/engine_create.h"
#include "framework/interfaces/histogram_analyzer.h"
#include "framework/interfaces/raw_data.h"
#include "quick_mask_mgr_p.h"

namespace veyra::quickmask {

namespace {

class LentColumn {
 public:
  LentColumn(IImageModel* model, int x) : model_(model), x_(x) {
    const HRESULT hr = model->ReadLines(x, 1, &line_);
    if (FAILED(hr) || !line_) {
      line_ = nullptr;
      ::MakeException(FAILED(hr) ? hr : E_POINTER, model, VEYRA_SOURCE_FILE, __LINE__);
    }
  }
  LentColumn(const LentColumn&) = delete;
  LentColumn& operator=(const LentColumn&) = delete;
  ~LentColumn() {
    // The lent line carries the borrower's reference, dropped before the line goes back.
    line_->Release();
    model_->DiscardLines(x_, 1);
  }
  ILineData* line() const { return line_; }

 private:
  IImageModel* model_;
  int x_;
  ILineData* line_ = nullptr;
};

}  // namespace

UpdateRect scanQuickMask(IImageModel* model, IRawData* raw) {
  UpdateRect r;
  unsigned int W = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&W), raw);
  VEYRA_CHECK(raw->GetResX(&r.resX), raw);
  VEYRA_CHECK(raw->GetResY(&r.resY), raw);
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model);
  const auto analyzer = lineops::createEngine<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, {type});
  unsigned int lowest = 0xFFFFFFFFu, highest = 0;
  int first = -1, last = -1;
  for (unsigned int x = 0; x < W; ++x) {
    const LentColumn column(model, static_cast<int>(x));
    unsigned int lower = 0, upper = 0;
    VEYRA_CHECK(analyzer->ScanForFilledRegion(column.line(), &lower, &upper), analyzer.Get());
    if (lower == 0xFFFFFFFFu) continue;
    lowest = std::min(lowest, lower);
    highest = std::max(highest, upper);
    if (first < 0) first = static_cast<int>(x);
    last = static_cast<int>(x);
  }
  if (first < 0) return r;
  r.mode = UpdateMode_Rect;
  r.x1 = first;
  r.y1 = static_cast<int>(lowest);
  r.x2 = last;
  r.y2 = static_cast<int>(highest);
  return r;
}

}  // namespace veyra::quickmask
