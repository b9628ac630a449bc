// A sub-thread's pixel phase: packages, selected models and turns in lock step with the
// others; lines one at a time from the shared state.
#include <climits>

#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/filter/blend_line.h"
#include "plugins/base/filter/error_numbers.h"
#include "plugins/base/filter/filter_worker_p.h"

namespace veyra::filter {
namespace {

// The other form of the same pixels (compressed <-> expanded); none for any other type.
_EPixmapType swappedType(_EPixmapType type) {
  switch (type) {
    case PixmapType_L08Compressed: return PixmapType_L08Expanded;
    case PixmapType_L08Expanded: return PixmapType_L08Compressed;
    case PixmapType_L12Compressed: return PixmapType_L12Expanded;
    case PixmapType_L12Expanded: return PixmapType_L12Compressed;
    case PixmapType_TrCCompressed: return PixmapType_TrCExpanded;
    case PixmapType_TrCExpanded: return PixmapType_TrCCompressed;
    default: return PixmapType_None;
  }
}

// A null model is refused even after a successful call, so callers can use the result without a
// test.
ComPtr<IImageModel> modelOf(IImageModelContainer* container, unsigned short index) {
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), index), container);
  VEYRA_REQUIRE_IN(model.Get());
  return model;
}

}  // namespace

// The order of packages_ must be the same in all workers, since they meet at the same barriers for
// each package.
void FilterWorker::pixelPhase() {
  for (const unsigned short package : packages_) processPackage(package);
}

void FilterWorker::processPackage(unsigned short package) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(target_->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), target_.Get());
  VEYRA_REQUIRE_IN(container.Get());
  // PreModifyPackage may set the container's model properties, so it has to be over before the
  // model count is read below.
  para_.Barrier([&] { VEYRA_CHECK(filter_->PreModifyPackage(package, container.Get()), filter_.Get()); });
  unsigned short models = 0;
  VEYRA_CHECK(container->GetNrOfModels(&models), container.Get());
  for (unsigned short m = 0; m < models; ++m) {
    // This leaves out virtual models as well as unselected ones, because neither has lines to hand
    // out.
    if (selectionOf(package, m) != kSelected) continue;
    ModelWork work;
    work.package = package;
    work.model = m;
    work.container = container;
    work.isBkg = int(package) == bkgPackage_;
    processModel(work);
  }
  para_.Barrier([&] { VEYRA_CHECK(filter_->PostModifyPackage(package), filter_.Get()); });
}

void FilterWorker::processModel(ModelWork& work) {
  IImageModelContainer* container = work.container.Get();
  // A background model gets its pixels from the model of the same number in the source's
  // background package; that package's number may differ from the target's, so the source header
  // is asked for it.
  if (work.isBkg) {
    short sourceBkg = -1;
    VEYRA_CHECK(sourceHeader_->GetPackageNrForBkgStructure(&sourceBkg), sourceHeader_.Get());
    ComPtr<IImageModelContainer> bkgContainer;
    VEYRA_CHECK(
        source_->GetImageModelContainer(static_cast<unsigned short>(sourceBkg), bkgContainer.ReleaseAndGetAddressOf()),
        source_.Get());
    VEYRA_REQUIRE_IN(bkgContainer.Get());
    work.bkg = modelOf(bkgContainer.Get(), work.model);
  }
  work.permanent = modelOf(container, work.model);
  // A run with a background structure copies whole models; it makes no temporary copies.
  const bool temporary = para_.m_boTempModel && bkgPackage_ < 0;
  if (temporary)
    makeTemporaryModel(work);
  else
    work.working = work.permanent;

  _EHalftoneMode halftone = HalftoneMode_None;
  const HRESULT hr = source_->GetHalftoneMode(work.package, work.model, &halftone);
  // A failure that patternCarries does not pick out is tolerated. It leaves twoLevel false, which
  // becomes true only after a successful answer of HalftoneMode_2.
  if (patternCarries(hr)) VEYRA_CHECK(hr, source_.Get());
  work.twoLevel = SUCCEEDED(hr) && halftone == HalftoneMode_2;
  VEYRA_CHECK(work.working->GetBytesPerPixel(&work.bytesPerPixel), work.working.Get());
  char reorganise = 0;
  VEYRA_CHECK(filter_->GetReorgMemory(work.model, &reorganise, &work.tileSize), filter_.Get());
  work.reorganise = reorganise != 0;
  // The work line holds the unfiltered pixels for the mask blend, so it must match this model's
  // pixel size before the first turn.
  if (quickMask_ && !work.isBkg) ensureWorkLine(work.bytesPerPixel);

  for (unsigned int turn = 0; turn < para_.m_uiTurns; ++turn) runTurn(work, turn);

  if (temporary) {
    replaceByTemporaryModel(work);
  } else {
    work.working = nullptr;
    work.permanent = nullptr;
  }
}

void FilterWorker::makeTemporaryModel(ModelWork& work) {
  // All workers write into one copy, so it is added inside the barrier and its index travels
  // through shared_; each worker then fetches its own reference once the barrier is passed.
  para_.Barrier([&] {
    unsigned short count = 0;
    _ModelProperties* properties = nullptr;
    VEYRA_CHECK(work.container->GetModelsProperties(&count, &properties), work.container.Get());
    // Takes over the array before the checks that follow, so that a throw from any of them still
    // frees it.
    const std::unique_ptr<_ModelProperties, decltype(&CoTaskMemFree)> owned(properties, &CoTaskMemFree);
    if (!properties || work.model >= count) VEYRA_THROW(CVeyraException::Unexpected);
    auto type = static_cast<_EPixmapType>(properties[work.model].usPixmapType);
    if (para_.m_boSwapPixmapType) type = swappedType(type);
    const auto kind = static_cast<_EModelType>(properties[work.model].usModelType);
    unsigned short index = 0;
    VEYRA_CHECK(work.container->AddTemporaryModel(type, kind, &index), work.container.Get());
    shared_->SetPendingTempModel(work.container, static_cast<short>(index));
    shared_->SetTempModelIndex(static_cast<short>(index));
  });
  work.working = modelOf(work.container.Get(), static_cast<unsigned short>(shared_->GetTempModelIndex()));
}

void FilterWorker::replaceByTemporaryModel(ModelWork& work) {
  // Every sub-thread lets go of the copy before the leader puts it in the model's place.
  work.working = nullptr;
  work.permanent = nullptr;
  para_.Barrier([&] {
    const short index = shared_->GetTempModelIndex();
    VEYRA_CHECK(work.container->ReplaceModel(static_cast<unsigned short>(index), work.model, 0), work.container.Get());
    // The record is cleared only after ReplaceModel has passed its check; if that fails, shared_
    // still names the container and index of the copy.
    shared_->SetPendingTempModel(nullptr, -1);
    shared_->SetTempModelIndex(-1);
  });
}

void FilterWorker::ensureWorkLine(int bytesPerPixel) {
  // Models with the same pixel size share one line; its old content does not matter, as
  // processLine fills it before each blend.
  if (workLine_ && workLineBytes_ == bytesPerPixel) return;
  const ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  VEYRA_REQUIRE_IN(create.Get());
  _LineDataCreateInfo info{bytesPerPixel, 1};
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), create.Get());
  ComPtr<IQueryLine> query;
  VEYRA_CHECK(create.As(query.ReleaseAndGetAddressOf()), create.Get());
  VEYRA_CHECK(query->QueryLine(workLine_.ReleaseAndGetAddressOf(), 0), query.Get());
  VEYRA_REQUIRE_IN(workLine_.Get());
  workLineBytes_ = bytesPerPixel;
}

// Asks the source header, through its memory interface, for the figure that becomes the
// reorganisation budget, both at the start of a turn and at each renewal in lineLoop.
long long FilterWorker::memoryDemand() {
  ComPtr<IMemObject> memory;
  VEYRA_CHECK(sourceHeader_.As(memory.ReleaseAndGetAddressOf()), sourceHeader_.Get());
  long long amount = -1;
  VEYRA_CHECK(memory->UpdateMemoryDemand(0, &amount), memory.Get());
  return amount;
}

LineRange FilterWorker::leaderLineRange(ModelWork& work, unsigned int turn) {
  LineRange range;
  if (work.isBkg) {
    unsigned int width = 0;
    VEYRA_CHECK(work.container->GetShapeWidth(&width), work.container.Get());
    range.count = static_cast<int>(std::min<unsigned int>(width, INT_MAX));
  } else {
    // The plug-in hears of the model and turn first, so its start line and line count may depend
    // on them.
    VEYRA_CHECK(filter_->PreModifyModel(work.package, work.model, work.permanent.Get(), 0, turn), filter_.Get());
    VEYRA_CHECK(lines_->GetStartLine(&range.first), lines_.Get());
    VEYRA_CHECK(lines_->GetNrOfLines(&range.count), lines_.Get());
  }
  if (work.reorganise) shared_->SetReorgBudget(memoryDemand());
  // A temporary copy takes the place of the whole model, so its lines outside the mask have to be
  // written too and the range stays uncut.
  if (quickMask_ && !work.isBkg && !para_.m_boTempModel) range = clipToQuickMask(range, maskMode_, maskX1_, maskX2_);
  return range;
}

void FilterWorker::runTurn(ModelWork& work, unsigned int turn) {
  const unsigned long long frames = static_cast<unsigned long long>(selectedModels_) * para_.m_uiTurns;
  // Each turn of each selected model gets an equal share of the progress. With 3 models and 2
  // turns there are 6 frames: the first covers 0 to 16, the second 16 to 33. The divisor is not
  // zero here, since a turn is running on a selected model.
  para_.SetProgressFrame(static_cast<unsigned int>(modelTurnsDone_ * 100ull / frames),
                         static_cast<unsigned int>((modelTurnsDone_ + 1) * 100ull / frames));
  // The line range must be in shared_ before any worker asks for a line, so it is set inside the
  // barrier.
  para_.Barrier([&] {
    const LineRange range = leaderLineRange(work, turn);
    shared_->InitLineRange(range.first, range.count);
    if (work.reorganise) shared_->IncrementReorgFlag();
  });
  lineLoop(work, turn);
  if (progressMode_ == UpdateProgressMode_Model) para_.UpdateProgress(100);
  // Waiting here keeps PostModifyModel back until the workers have left lineLoop, so no line of
  // this turn is still being changed when the plug-in closes the model.
  para_.Barrier([&] {
    if (bkgPackage_ < 0) VEYRA_CHECK(filter_->PostModifyModel(work.package, work.model, 0, turn), filter_.Get());
  });
  ++modelTurnsDone_;
}

void FilterWorker::lineLoop(ModelWork& work, unsigned int turn) {
  const long long first = shared_->FirstLine(), count = shared_->LineCount();
  long long lastValue = -1;
  int line = 0;
  char endPhase = 0;
  while (shared_->GetNextLine(&line, &endPhase)) {
    if (!endPhase) {
      processLine(work, line, turn);
      if (progressMode_ == UpdateProgressMode_Line && count > 0) {
        const long long value = ((line + 1ll) * 100 - first * 100) / count;
        if (value != lastValue) para_.UpdateProgress(static_cast<unsigned int>(value));
        lastValue = value;
      }
      // Tested after the line is finished, so a cancelled run does not break off in the middle of
      // a line.
      if (para_.m_boAbortRequest) VEYRA_THROW(err::Cancelled);
    }
    if (!work.reorganise) continue;
    // While the budget lasts, a finished line just takes its tile size off it. Once it is used up,
    // or in the end phase, the worker counts itself done and meets the others at the barrier,
    // where the demand is measured anew. The counters go back to zero unless the end phase has
    // begun.
    if (shared_->HasReorgBudget() && !endPhase) {
      shared_->ConsumeReorgBudget(work.tileSize);
      continue;
    }
    shared_->IncrementDoneCounter(para_.m_uiSubThread);
    para_.Barrier([&] {
      shared_->SetReorgBudget(memoryDemand());
      if (!shared_->IsEndPhase()) shared_->ZeroDoneCounters();
    });
  }
}

void FilterWorker::processLine(ModelWork& work, int line, unsigned int turn) {
  const bool writeBack = para_.m_boWriteBack != 0;
  if (work.isBkg) {
    CAutoReleasedSecondaryLine target(line, writeBack, work.working.Get());
    CAutoReleasedSecondaryLine from(line, false, work.bkg.Get());
    // The flag is set only while the line may be half changed. If CopyFrom fails, the exception
    // leaves with the flag still on, and Finish is reached only after success. The filter paths
    // below follow the same order.
    target.SetKeepUnwritten(true);
    VEYRA_CHECK(target.Line()->CopyFrom(from.Line()), target.Line());
    target.SetKeepUnwritten(false);
    from.Finish();
    target.Finish();
    return;
  }
  const auto subThread = para_.m_uiSubThread;
  // Packages other than 0 use the secondary line type if the plug-in asked for it in setUp. A
  // quick mask rules this out, because the blend is done on the path below.
  if (!quickMask_ && work.package != 0 && secondaryMode_) {
    CAutoReleasedSecondaryLine guard(line, writeBack, work.working.Get());
    guard.SetKeepUnwritten(true);
    VEYRA_CHECK(lines_->ModifyLine(line, guard.Line(), subThread, turn), lines_.Get());
    guard.SetKeepUnwritten(false);
    guard.Finish();
    return;
  }
  CAutoReleasedLine mask;
  if (quickMask_) mask.Reset(line, false, maskModel_.Get());
  CAutoReleasedLine guard(line, writeBack, work.working.Get());
  guard.SetKeepUnwritten(true);
  if (quickMask_) {
    // The unfiltered pixels must be saved before ModifyLine overwrites the line. With a temporary
    // copy they come from the permanent model, otherwise from the line itself as this turn finds
    // it.
    if (work.working.Get() != work.permanent.Get()) {
      CAutoReleasedLine unchanged(line, false, work.permanent.Get());
      VEYRA_CHECK(workLine_->CopyFrom(unchanged.Line()), workLine_.Get());
      unchanged.Finish();
    } else {
      VEYRA_CHECK(workLine_->CopyFrom(guard.Line()), workLine_.Get());
    }
  }
  VEYRA_CHECK(lines_->ModifyLine(line, guard.Line(), subThread, turn), lines_.Get());
  if (quickMask_)
    BlendLineOver(workLine_.Get(), guard.Line(), mask.Line(), work.bytesPerPixel, para_.m_uiLineWidth, work.twoLevel);
  guard.SetKeepUnwritten(false);
  guard.Finish();
  mask.Finish();
}

}  // namespace veyra::filter
