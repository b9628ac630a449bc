// A header for a preview design: this design's packages with models filled, through the
// design's repeater, with a scaled copy of one area of the design.
#include <climits>
#include <vector>

#include "container_header_p.h"
#include "error_numbers.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/repeater.h"
#include "platform/memory.h"

namespace veyra::models {

namespace {

namespace fw = veyra::framework::err;

// Lines borrowed from a model go back on every path: written once filled, discarded
// otherwise; each comes with a reference of its own.
class BorrowedLines {
 public:
  // The lines are counted across the width, one for each pixel column. borrowed_ turns true only
  // after ReadLines has succeeded, so a failed read throws with nothing to discard. The model is
  // held without a reference and must outlive this object.
  BorrowedLines(IImageModel* model, int width) : model_(model), width_(width), lines_(static_cast<std::size_t>(width)) {
    VEYRA_CHECK(model_->ReadLines(0, width_, lines_.data()), model_);
    borrowed_ = true;
  }
  ~BorrowedLines() {
    if (borrowed_) model_->DiscardLines(0, width_);
    for (ILineData* l : lines_)
      if (l) l->Release();
  }
  BorrowedLines(const BorrowedLines&) = delete;
  BorrowedLines& operator=(const BorrowedLines&) = delete;

  ILineData** data() { return lines_.data(); }
  void write() {
    // Cleared before the write: if WriteLines fails, the destructor does not also discard the
    // lines, though it still releases their references.
    borrowed_ = false;
    VEYRA_CHECK(model_->WriteLines(0, width_), model_);
  }

 private:
  IImageModel* model_;
  int width_;
  std::vector<ILineData*> lines_;
  bool borrowed_ = false;
};

}  // namespace

HRESULT CImageModelContainerHeader::PreviewClone(IImageModelContainerHeader** out, IPattern* destination, int startX,
                                                 int startY, unsigned int widthInFile, unsigned int heightInFile) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  VEYRA_REQUIRE_IN(destination);
  // A zoom of an empty area is infinite: nothing could be shown.
  if (widthInFile == 0 || heightInFile == 0) VEYRA_THROW(err::EmptyPreviewArea);
  if (!pattern_) VEYRA_THROW(CVeyraException::NullPointer);
  HeaderCreateInfo ci;
  ci.pPattern = destination;
  ci.eLoadModelMode = LoadModelMode_Full;
  ci.inMinFileLines = -1;
  ci.boWriteDirectly = 0;
  // The new header is destroyed if anything below throws; handOut() passes it to the caller only
  // once it is filled, and until then *out stays null.
  CFinalDestroyPtr<IImageModelContainerHeader> made = newHeaderFor(ci);
  auto& n = *static_cast<CImageModelContainerHeader*>(made.get());
  copyStructureInto(n, destination);
  fillPreviewModels(n, destination, startX, startY, widthInFile, heightInFile);
  handOut(made, out);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CImageModelContainerHeader::fillPreviewModels(CImageModelContainerHeader& n, IPattern* destination, int startX,
                                                   int startY, unsigned int widthInFile, unsigned int heightInFile) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(destination->GetRawData(raw.ReleaseAndGetAddressOf()), destination);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  unsigned int W = 0, H = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&W), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&H), raw.Get());
  // An empty destination has nothing to fill; PreviewClone() still hands out the header with its
  // structure.
  if (W == 0 || H == 0) return;
  // The repeater takes the block's sizes as int.
  if (W > static_cast<unsigned int>(INT_MAX) || H > static_cast<unsigned int>(INT_MAX)) VEYRA_THROW(fw::Unexpected);
  // Target size over source size, for each axis on its own. An area of 1600 by 600 shown in 400 by
  // 300 gives 0.25 and 0.5, so the picture is distorted when the two shapes differ.
  const double zoomX = static_cast<double>(W) / widthInFile;
  const double zoomY = static_cast<double>(H) / heightInFile;
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(pattern_->GetRepeater(repeater.ReleaseAndGetAddressOf()), pattern_.Get());
  if (!repeater) VEYRA_THROW(CVeyraException::NullPointer);
  const int w = static_cast<int>(W), h = static_cast<int>(H);
  const unsigned short ordinary = ordinaryCount();
  for (unsigned short i = 0; i < ordinary; ++i) {
    unsigned short models = 0;
    VEYRA_CHECK(container(i)->GetNrOfModels(&models), container(i));
    // The preview's package gets as many models as the source's, so j names the same model in
    // both: the repeater reads model j of package i in this design, while the lines belong to the
    // preview's model.
    VEYRA_CHECK(n.SetNumberOfModels(i, models), n.self());
    IImageModelContainer* to = n.container(i);
    unsigned short propCount = 0;
    _ModelProperties* props = nullptr;
    VEYRA_CHECK(to->GetModelsProperties(&propCount, &props), to);
    const std::unique_ptr<_ModelProperties, void (*)(void*)> hold(props, &CoTaskMemFree);
    for (unsigned short j = 0; j < propCount; ++j) {
      // Models without boNonDeleted and virtual ones are left unfilled.
      if (!props[j].boNonDeleted || props[j].boVirtual) continue;
      ComPtr<IImageModel> model;
      VEYRA_CHECK(to->GetImageModel(model.ReleaseAndGetAddressOf(), j), to);
      if (!model) VEYRA_THROW(CVeyraException::NullPointer);
      // Declared after model, so it is destroyed first and can still reach it. A failed copy
      // throws past write(), and the destructor then discards the lines.
      BorrowedLines lines(model.Get(), w);
      VEYRA_CHECK(repeater->CopyBlockToLines(i, j, startX, startY, lines.data(), w, h, 0, 0, w, h, 0, zoomX, zoomY),
                  repeater.Get());
      lines.write();
    }
  }
}

}  // namespace veyra::models
