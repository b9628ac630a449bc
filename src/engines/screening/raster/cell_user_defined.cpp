// The user-defined cell: the first printing screen of a dot design, one design column per
// cell row from the bottom up; dense pixels get low thresholds and print first.
#include <algorithm>

#include "cells_p.h"
#include "engines/screening/error_numbers.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries_design.h"
#include "platform/class_table.h"

namespace veyra::screening {

namespace {

constexpr std::uint64_t kMostPixels = 4194304;

// A dot design opened for the cell, ended with the two-step destruction on every path.
class DotDesign {
 public:
  DotDesign(const QString& file, bool fullOpen) {
    HRESULT hr = S_OK;
    pattern_ = createInstance<IPattern>(CLSID_PatternInAnySTA, &hr);
    if (FAILED(hr) || !pattern_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    VEYRA_CHECK(pattern_->SetName(file), pattern_.Get());
    if (fullOpen) {
      VEYRA_CHECK(pattern_->ForceDefaultProjectID(1), pattern_.Get());
      VEYRA_CHECK(pattern_->OpenFile(PatternAccess_Read), pattern_.Get());
    } else {
      VEYRA_CHECK(pattern_->FastOpenFile(), pattern_.Get());
    }
  }
  ~DotDesign() {
    pattern_->Destroy();
    ComPtr<IFinalDestroy> last;
    if (SUCCEEDED(pattern_->GetFinalDestroy(last.ReleaseAndGetAddressOf())) && last) {
      pattern_.Reset();
      last->FinalDestroy();
    }
  }
  DotDesign(const DotDesign&) = delete;
  DotDesign& operator=(const DotDesign&) = delete;

  IPattern* get() const { return pattern_.Get(); }

  // Width and height in pixels; more than the cell can hold is error 4704.
  std::pair<unsigned int, unsigned int> size() const {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
    VEYRA_REQUIRE_IN(raw.Get());
    unsigned int w = 0, h = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    // Sides are 16-bit in the cell.
    if (std::uint64_t{w} * h > kMostPixels || w > 65535 || h > 65535 || w == 0 || h == 0)
      VEYRA_THROW(err::DotDesignTooLarge);
    return {w, h};
  }

 private:
  ComPtr<IPattern> pattern_;
};

}  // namespace

UserDefinedCell::UserDefinedCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info,
                                 bool& computeCell)
    : SimpleDotStrategy(owner, errors, info, 1, 1), computeCell_(computeCell) {
  if (info_.bstrDotFilename.isEmpty()) VEYRA_THROW(err::NoDotFile);
  const auto [w, h] = DotDesign(info_.bstrDotFilename, false).size();
  replaceCell(h, w);
  rowCopy_ = true;
}

bool UserDefinedCell::BuildCell() {
  if (!cell_) return false;
  if (!computeCell_) return true;  // the cell given by SetCellBuffer stays
  cell_->clear();
  DotDesign design(info_.bstrDotFilename, true);
  const auto [w, h] = design.size();
  // The design changed since the cell was made: it would not fit.
  if (h != W_ || w != H_) VEYRA_THROW(err::DotDesignTooLarge);
  const unsigned short screen = GetFirstPrintScreenNr(design.get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design.get()->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design.get());
  VEYRA_REQUIRE_IN(screens.Get());
  short model = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, 0, &model), screens.Get());
  if (model < 0) VEYRA_THROW(err::DotDesignWithoutScreen);
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(design.get()->GetRepeater(repeater.ReleaseAndGetAddressOf()), design.get());
  VEYRA_REQUIRE_IN(repeater.Get());
  auto* bytes = reinterpret_cast<unsigned char*>(cell_->data() + cell_->entries());
  VEYRA_CHECK(repeater->CopyBlockToBuffer(0, static_cast<unsigned int>(model), 0, 0, bytes, static_cast<int>(w),
                                          static_cast<int>(h), 0, 0, static_cast<int>(w), static_cast<int>(h), 1.0, 1.0,
                                          BufferMode_VertLines_OrgLB),
              repeater.Get());
  std::uint16_t* cell = cell_->data();
  for (std::size_t i = 0; i < cell_->entries(); ++i) cell[i] = static_cast<std::uint16_t>(4095 - bytes[i] * 4095 / 255);
  cell_->finish();
  return true;
}

void UserDefinedCell::GetCellBuffer(unsigned short* buffer) {
  VEYRA_REQUIRE_OUT(buffer);
  std::copy(cell_->data(), cell_->data() + 2 * cell_->entries(), buffer);
}

void UserDefinedCell::SetCellBuffer(char set, const unsigned short* buffer) {
  if (!set) {
    VEYRA_REQUIRE_IN(buffer);
    std::copy(buffer, buffer + 2 * cell_->entries(), cell_->data());
  }
  computeCell_ = set != 0;
  built_ = false;
}

}  // namespace veyra::screening
