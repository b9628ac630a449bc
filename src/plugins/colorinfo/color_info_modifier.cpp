/*
 * Replays one recorded colour-information job on a design. StartCmd turns a start request into a
 * record in the recorder's archive, LoadParameter reads the record back into job_, and the run's
 * hooks then act on job_. A job can have two halves: apply, run once per design in
 * OnPreModifyPattern, and pass, whose code chooses the helper that prepares models and filters
 * lines. The hooks that prepare, finish and release share job_, runDesign_ and jobModel_ under
 * objectLock(), while FilterLine reads them without it. PrepareUndoExtras and restoreColorInfo
 * store and bring back what the job changes besides pixels, and ReleaseRunResources drops the
 * run's state but keeps job_.
 */
#include "color_info_modifier.h"

#include <algorithm>

#include "compress_jobs_p.h"
#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/color_info_start.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_events.h"
#include "job_names_p.h"
#include "job_reader_p.h"
#include "pixel_pass_p.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"
#include "structure_jobs_p.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo {
namespace {
constexpr ModuleDescRecord kDesc{201, 101, 102, 103, 104};
// Shown by StartCmd when the start record is null or recordStart refuses it.
constexpr int kNothingToStartWarning = 8;
constexpr int kDamagedLineWarning = 64;  // a value table met a damaged line
}  // namespace

// Package dialogs start with the value 2.
CColorInfoModifier::CColorInfoModifier() : CPlugInFilterImpl(kDesc) { trailer_.packageValues.fill(2); }

// With nothing recorded there is nothing to run: the host takes nothing as done.
HRESULT CColorInfoModifier::DoCmd(char foreground, QString* jobName) {
  {
    // The lock covers the test of job_ alone and is given back before the base class runs the job.
    std::lock_guard g(objectLock());
    // job_ is empty before the first LoadParameter, after one that found an empty archive, and
    // after one whose job code IsReplayBuilt refused.
    if (!job_) return E_NOTIMPL;
  }
  return CPlugInFilterImpl::DoCmd(foreground, jobName);
}

HRESULT CColorInfoModifier::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // Saves the archive's bytes together with the job code; under the lock StartCmd cannot record
  // another job between the two.
  recorder_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The whole job is read here, before the host stores anything for its undo: a damaged
// record fails the run with the design untouched.
HRESULT CColorInfoModifier::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // The state of the last run goes first. If the reading below throws, job_ stays empty and the
  // hooks find nothing to do, instead of running the previous job again. Clearing undoStored_ also
  // makes GetPackageToProcess wait for this run's own undo data.
  job_.reset();
  undoStored_ = false;
  undoModels_.clear();
  recorder_.LoadParameters();
  CBinFileArchiver& archive = recorder_.archive();
  archive.Seek(0, 0);
  JobReader reader(archive);
  if (reader.bytesLeft() == 0) return S_OK;  // nothing recorded: nothing to run
  // The code is read ahead to ask whether a replay exists for it. The archive then goes back to 0,
  // because ReadReplayJob gets the record from its first byte, code included.
  const int code = reader.i32();
  archive.Seek(0, 0);
  if (IsReplayBuilt(code)) job_ = ReadReplayJob(reader);
  // Needs job_ in place, since removedScreens reads the member and not the argument.
  if (job_) collectUndoModels(*job_);
  // Undo and redo restore what was stored: they look for nothing in the design.
  if (job_ && job_->pass && jobKind() != JobKind_UndoCmd && jobKind() != JobKind_RedoCmd) {
    const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
    if (!design) VEYRA_THROW(CVeyraException::NullPointer);
    pixels::FindTarget(*job_->pass, design.Get());
    // This FindTarget receives the pass and nothing else, so the second design (file 1) has to be
    // in pass->other before the call.
    if (structurejobs::IsStructureJob(job_->pass->code)) {
      job_->pass->other = Fire_GetPattern(handleFor(1));
      handleFor(0);
      structurejobs::FindTarget(*job_->pass);
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfoModifier::IsUsingQuickMask(char* using_) {
  if (!using_) return E_POINTER;
  std::lock_guard g(objectLock());
  // Taken from the recorder and not from job_, so the answer is right as soon as a job is
  // recorded, before LoadParameter has read it. 32 and 48 are the two codes recorded with a value
  // table.
  const int code = recorder_.jobCode();
  *using_ = code == 32 || code == 48 ? 1 : 0;
  return S_OK;
}

// Tries the cases from the narrowest to the widest: a merge's own rectangle, the bounds of a
// changed polygon, a mode the pass asks for, then the base class's rectangle. The corners are
// required by the first two cases here; a mode other than UpdateMode_Rect leaves them as they
// were.
HRESULT CColorInfoModifier::GetUpdateRect(ICoordPair* corner1, ICoordPair* corner2, _EUpdateMode* mode) {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  VEYRA_REQUIRE_OUT(mode);
  // A job without a pass counts as UpdateMode_Rect and so ends in the base class's rectangle.
  const _EUpdateMode own = job_ && job_->pass ? pixels::UpdateMode(*job_->pass) : UpdateMode_Rect;
  if (job_ && job_->pass && mergejobs::IsMergeJob(job_->pass->code)) {
    VEYRA_REQUIRE_IN(corner1);
    VEYRA_REQUIRE_IN(corner2);
    const PixelPass& p = *job_->pass;
    VEYRA_CHECK(corner1->SetFP(static_cast<int>(p.shapeX), static_cast<int>(p.shapeY)), corner1);
    // The second corner is inclusive, hence the -1: shapeX 10 with shapeWidth 5 gives corners 10
    // and 14.
    VEYRA_CHECK(
        corner2->SetFP(static_cast<int>(p.shapeX + p.shapeWidth) - 1, static_cast<int>(p.shapeY + p.shapeHeight) - 1),
        corner2);
    *mode = UpdateMode_Rect;
  } else if (job_ && job_->pass && pixels::ChangesPolygonBounds(*job_->pass)) {
    VEYRA_REQUIRE_IN(corner1);
    VEYRA_REQUIRE_IN(corner2);
    maskjobs::PolygonBounds(*job_->pass, corner1, corner2);
    *mode = UpdateMode_Rect;
  } else if (own != UpdateMode_Rect)
    *mode = own;
  else
    GetUpdateRectBase(corner1, corner2, mode);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Returns -1 for a null record, a refused request and any exception, which is recorded on this
// object and goes no further. Otherwise the result of Fire_OnOk is passed on as an int.
int CColorInfoModifier::StartCmd(IObserverSink* terminationSink, _ECmdMode mode, void* parameter) {
  try {
    std::lock_guard g(objectLock());
    const auto* start = static_cast<const ColorInfoStartRecord*>(parameter);
    if (!start || !recordStart(*start)) {
      if (const ComPtr<ITextManager> texts = plugin::textManager()) texts->SetWarningDialog(kNothingToStartWarning);
      return -1;
    }
    return static_cast<int>(RunRecordedJob(terminationSink, mode));
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    return -1;
  }
}

// Kind 0 needs a polygon with points, unless it clears the quick mask (mode 4).
bool CColorInfoModifier::recordStart(const ColorInfoStartRecord& start) {
  // Kinds 0 to 3 become jobs 44, 46, 47 and 58. With the range settled here, the default branch of
  // the switch below stands for kind 3 alone.
  if (start.kind < 0 || start.kind > 3) return false;
  ComPtr<ICoordPolygon> polygon;
  int points = 0;
  // A missing view or selection is no error here: polygon stays null and points stays 0, which
  // matters to kind 0 alone.
  if (const ComPtr<IVeyraView> view = Fire_GetView(ownHandle()))
    if (SUCCEEDED(view->GetSelectionPolygon(polygon.ReleaseAndGetAddressOf())) && polygon)
      VEYRA_CHECK(polygon->GetNrOfPoints(&points), polygon.Get());
  // Must come before the switch, because RecordJob44 writes the polygon for modes other than 4.
  // Kind 0 with mode 1 and no selection stops here with nothing recorded; with mode 4 it goes on
  // with a null polygon.
  if (start.kind == 0 && start.mode != 4 && points <= 0) return false;
  switch (start.kind) {
    case 0: recorder_.RecordJob44(polygon.Get(), start.mode, start.value); break;
    case 1:
      recorder_.RecordJob46(start.fillColour, start.tolerance, start.fillInFile, start.seedX, start.seedY, start.mode);
      break;
    case 2: recorder_.RecordJob47(); break;
    default: recorder_.RecordJob58(start.value); break;
  }
  return true;
}

unsigned int CColorInfoModifier::RunRecordedJob(IObserverSink* terminationSink, _ECmdMode mode) {
  return Fire_OnOk(terminationSink, mode);
}

// A design call that refuses the job keeps its number; the text says which job it ended, so
// the message the host shows for the failed run names it.
void CColorInfoModifier::applyJob(IPattern* design) {
  try {
    job_->apply(design);
  } catch (CVeyraException& e) {
    // A text the failing call has set itself is more precise and is kept; only an empty one is
    // filled in.
    if (e.text().isEmpty()) {
      const QString name = GetJobName();
      e.setText(name.isEmpty()
                    ? QStringLiteral("The colour information job %1 failed.").arg(job_->code)
                    : QStringLiteral("The colour information job %1 (%2) failed.").arg(job_->code).arg(name));
    }
    // Rethrows the caught object itself, so the text set through the reference travels with the
    // original error number.
    throw;
  }
}

namespace {

// One slot for the whole process, shared by all instances of the command. Its own mutex guards it,
// because objectLock() belongs to a single instance.
struct HeldImportSource {
  std::mutex lock;
  ComPtr<IPattern> design;
};

// The slot is built on the first call, which the language makes safe when several threads arrive
// together.
HeldImportSource& heldImportSource() {
  static HeldImportSource held;
  return held;
}

}  // namespace

// Replaces the held design; null empties the slot. The slot keeps a reference, so the design lives
// until the next call here.
void CColorInfoModifier::HoldImportSource(IPattern* design) {
  HeldImportSource& held = heldImportSource();
  // Declared outside the locked block so that the old design is released after the mutex is free.
  // If this is its last reference, its destruction does not run under the lock.
  ComPtr<IPattern> previous;
  {
    std::lock_guard g(held.lock);
    previous = std::move(held.design);
    held.design = ComPtr<IPattern>(design);
  }
}

// Prefers the held design when its name equals the path exactly, and otherwise searches the open
// documents. The reference is copied under the slot's lock and the name is asked for afterwards,
// so no design call is made while the lock is held.
ComPtr<IPattern> CColorInfoModifier::importSource(const QString& path) {
  ComPtr<IPattern> held;
  {
    std::lock_guard g(heldImportSource().lock);
    held = heldImportSource().design;
  }
  QString name;
  if (held && SUCCEEDED(held->GetName(&name)) && name == path) return held;
  return Fire_GetPatternOfOpenDocs(path);
}

void CColorInfoModifier::OnPreModifyPattern() {
  // The lock has to be recursive: GetNrOfSubThreads, called below, takes it again on the same
  // thread.
  std::lock_guard g(objectLock());
  if (!job_) return;
  if (job_->apply) {
    ComPtr<IPattern> design;
    VEYRA_CHECK(GetPattern(0, design.ReleaseAndGetAddressOf()), static_cast<IPlugInFilter*>(this));
    if (!design) VEYRA_THROW(CVeyraException::NullPointer);
    // The sources of import jobs are filled in before applyJob, so that apply and the Start calls
    // after it find them.
    if (job_->pass && importjobs::IsImportJob(job_->pass->code))
      job_->pass->other = importSource(job_->pass->otherPath);
    // The run's thread cannot reach the application's designs: the window holds the source.
    if (job_->other) *job_->other = importSource(job_->otherPath);
    // The design's own change comes before the line work is set up, so each Start below sees the
    // design as apply has left it.
    applyJob(design.Get());
    // Set after applyJob has returned. When a job is refused, the hooks that test runDesign_ get
    // no design to work on.
    runDesign_ = design;
    if (job_->pass && job_->pass->code == 58)
      blocks_.Start({static_cast<unsigned short>(job_->pass->model), static_cast<unsigned short>(job_->pass->copy),
                     job_->pass->softDistance},
                    SrcWidth(), SrcHeight(), GetNrOfSubThreads(), blockLinesCap_);
    if (job_->pass && renderjobs::IsRenderJob(job_->pass->code) && job_->pass->linePass)
      renders_.Start(*job_->pass, design.Get(), SrcHeight(), GetNrOfSubThreads(), blockLinesCap_);
    if (job_->pass && importjobs::IsImportJob(job_->pass->code)) imports_.Start(*job_->pass, GetNrOfSubThreads());
    // For job 46 the answer of Start decides whether lines follow, whereas the render jobs have
    // their linePass tested before Start.
    if (job_->pass && job_->pass->code == 46)
      job_->pass->linePass =
          fills_.Start(*job_->pass, design.Get(), SrcWidth(), SrcHeight(), GetNrOfSubThreads(), blockLinesCap_);
  }
  // The dialogs' state is taken over last, so a job that fails in apply leaves trailer_ alone.
  // stateLock_ is taken inside objectLock(); code that needs both must keep this order.
  std::lock_guard state(stateLock_);
  RestoreTrailer(*job_, trailer_);
}

void CColorInfoModifier::OnPreModifyModel(unsigned short, unsigned short model, unsigned int) {
  std::lock_guard g(objectLock());
  // Kept for FilterLine, which hands it to compress::Line for each line; OnPostModifyModel lets it
  // go.
  if (job_ && job_->pass && compress::IsCompressJob(job_->pass->code)) jobModel_ = CurrentModel();
  if (job_ && job_->pass && mergejobs::IsMergeJob(job_->pass->code) && runDesign_)
    merges_.PrepareModel(*job_->pass, runDesign_.Get(), model, SrcWidth(), SrcHeight());
  if (job_ && job_->pass && IsValueTableJob(job_->pass->code))
    valueTables_.Prepare(CurrentModel().Get(), job_->pass->values, GetNrOfSubThreads());
}

bool CColorInfoModifier::GetThreadOption1() {
  std::lock_guard g(objectLock());
  return job_ && job_->pass && compress::IsCompressJob(job_->pass->code);
}

// The count depends on the job, and a job matching none of the cases takes the base class's. Merge
// and structure jobs count lines across the shape's width, one per pixel column: a shape 300 wide
// and 200 high has 300 lines.
int CColorInfoModifier::NrOfLines() {
  std::lock_guard g(objectLock());
  if (job_ && job_->pass && renderjobs::IsRenderJob(job_->pass->code)) return static_cast<int>(renders_.lines());
  if (job_ && job_->pass &&
      (mergejobs::IsMergeJob(job_->pass->code) || structurejobs::IsStructureJob(job_->pass->code)))
    return static_cast<int>(job_->pass->shapeWidth);
  if (job_ && job_->pass && compress::OnBackground(*job_->pass) && job_->pass->linePass) {
    const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
    return design ? static_cast<int>(compress::BackgroundLines(design.Get())) : 0;
  }
  return CPlugInFilterImpl::NrOfLines();
}

bool CColorInfoModifier::ProcessesSecondaryPackages() {
  std::lock_guard g(objectLock());
  return job_ && job_->pass &&
         (renderjobs::IsRenderJob(job_->pass->code) || mergejobs::IsMergeJob(job_->pass->code) ||
          structurejobs::IsStructureJob(job_->pass->code) ||
          (job_->pass->code == 29 && job_->pass->linePass && compress::OnBackground(*job_->pass)));
}

bool CColorInfoModifier::ReorganisesMemory(unsigned short model, unsigned int* tileSize) {
  std::lock_guard g(objectLock());
  // Before OnPreModifyPattern has set runDesign_ the answer is false and tileSize is not written.
  return job_ && job_->pass && runDesign_ && pixels::ReorgTileSize(*job_->pass, runDesign_.Get(), model, tileSize);
}

void CColorInfoModifier::OnPostModifyModel(unsigned short package, unsigned short model, unsigned int) {
  std::lock_guard g(objectLock());
  // Undoes what OnPreModifyModel prepared before pixels::AfterModel works on the finished model,
  // so no reference to it is left over for the next one.
  jobModel_ = nullptr;
  merges_.ModelDone();
  if (job_ && job_->pass && runDesign_) pixels::AfterModel(*job_->pass, runDesign_.Get(), package, model);
}

void CColorInfoModifier::OnPostModifyPackage(unsigned short package) {
  std::lock_guard g(objectLock());
  if (!job_ || !job_->pass) return;
  // The objects move when the merged package itself ends, ahead of pixels::AfterPackage, because
  // the merge finishes by removing that package.
  if (runDesign_ && mergejobs::IsMergeJob(job_->pass->code) && package == job_->pass->package)
    moveMergedObjects(runDesign_.Get());
  if (runDesign_) pixels::AfterPackage(*job_->pass, runDesign_.Get(), package);
  // A damaged line does not stop the run. The helper notes it while filtering, and the user gets
  // one warning after the package, however many lines were damaged.
  if (IsValueTableJob(job_->pass->code) && valueTables_.TakeError())
    if (const ComPtr<ITextManager> texts = plugin::textManager()) texts->SetWarningDialog(kDamagedLineWarning);
}

namespace {

// Jobs that can change the design's embedded profile: removing screens may drop its CMYK
// profile, job 55 sets it, and a design without one takes the default profile when job 54
// gives a screen its first ink.
bool changesProfile(const std::optional<ReplayJob>& job) {
  return job && ((job->code >= 3 && job->code <= 5) || job->code == 54 || job->code == 55);
}

// Jobs 37 and 38 may take a new job size from the output data into the raw data.
bool changesJobSize(const std::optional<ReplayJob>& job) { return job && (job->code == 37 || job->code == 38); }

// Throws when the design hands out no raw data, even if the call itself succeeded, so callers can
// use the result without a test.
ComPtr<IRawData> rawDataOf(IPattern* design) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  return raw;
}

// Events without a payload go out with null and size 0. The cast removes const only because
// InformObservers takes a plain byte pointer.
void inform(IPattern* design, _EObserverEvent event, const void* data = nullptr, int size = 0) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(design, observing.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(observing->InformObservers(event, static_cast<unsigned char*>(const_cast<void*>(data)), size),
              observing.Get());
}

// Whoever keeps the dialogs' state stores it with the run's undo or redo data, or takes it back.
void informDialogState(IPattern* design, _EObserverEvent event, unsigned int cmdId, bool undo) {
  // The record lives on this stack frame, so its address is good for observers during the call and
  // not after it.
  DialogStateEventRecord record;
  record.cmdId = cmdId;
  record.undo = undo ? 1 : 0;
  inform(design, event, &record, static_cast<int>(sizeof record));
}

ComPtr<IZizEmbeddedProfile> profileOf(IPattern* design) {
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(design->GetProfile(profile.ReleaseAndGetAddressOf()), design);
  if (!profile) VEYRA_THROW(CVeyraException::NullPointer);
  return profile;
}

}  // namespace

// The colour information and the package header as they are before the run (undo side)
// and after it (redo side); the embedded profile and the raw data too when the job can change them.
void CColorInfoModifier::PrepareUndoExtras(bool undo) {
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, parts::colorInfo(design.Get()).Get());
  Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, parts::packages(design.Get()).Get());
  storeObjects(design.Get(), undo);
  informDialogState(design.Get(), ObserverEvent_SaveCIStructs, ownHandle().uiCmdID, undo);
  if (changesProfile(job_)) Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, profileOf(design.Get()).Get());
  if (changesJobSize(job_)) Fire_CopyTagObjToStorage(ownHandle(), undo ? 1 : 0, rawDataOf(design.Get()).Get());
  // Set last, when the whole undo side is stored. GetPackageToProcess waits for it before it adds
  // the background structure; if a store above throws, the design is not given one.
  if (undo) undoStored_ = true;
}

void CColorInfoModifier::restoreColorInfo(bool undo) {
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  // Objects are restored while the header describes the state before the job, in both directions:
  // a redo does it before the header is replaced, an undo after the header has come back.
  if (!undo) restoreObjects(design.Get(), false);
  // Fetched once, because the structure jobs set the direction on this same header before its
  // stored contents are loaded into it.
  const ComPtr<IImageModelContainerHeader> header = parts::packages(design.Get());
  // The background structure's package goes back to package 0 or comes from there.
  if (job_ && job_->pass && structurejobs::IsStructureJob(job_->pass->code))
    VEYRA_CHECK(header->SetUndoRedoInfoForTransformPackage(undo ? -2 : -1), header.Get());
  Fire_CopyTagObjFromStorage(ownHandle(), undo ? 1 : 0, parts::colorInfo(design.Get()).Get());
  Fire_CopyTagObjFromStorage(ownHandle(), undo ? 1 : 0, header.Get());
  // The header brings the models' opacities back without their models' own update: the view
  // takes them as a slider's change would have it.
  VEYRA_CHECK(design->UpdateStructForOverlayCalc(1), design.Get());
  if (undo)
    restoreObjects(design.Get(), true);
  else
    restoreGroupTree(design.Get(), false);
  // The same test as in PrepareUndoExtras, so the raw data are fetched exactly for the jobs that
  // stored them. It relies on job_, which is why LoadParameter reads the job for undo and redo as
  // well.
  if (changesJobSize(job_)) Fire_CopyTagObjFromStorage(ownHandle(), undo ? 1 : 0, rawDataOf(design.Get()).Get());
  informDialogState(design.Get(), ObserverEvent_LoadCIStructs, ownHandle().uiCmdID, undo);
  inform(design.Get(), ObserverEvent_ColorInfoLoaded);
  // A screen's simulation came back: the simulation display modes render it again.
  if (const int code = recorder_.jobCode(); code == 52 || code == 53)
    inform(design.Get(), ObserverEvent_SimulationParameterChanged);
  // The observers are told after the profile is back, so one that reads it in answer to the event
  // finds the restored profile.
  if (changesProfile(job_)) {
    Fire_CopyTagObjFromStorage(ownHandle(), undo ? 1 : 0, profileOf(design.Get()).Get());
    inform(design.Get(), ObserverEvent_CMYKProfileChanged);
  }
}

// The model of each removed screen in the job's package, or in every package for package 0.
void CColorInfoModifier::collectUndoModels(const ReplayJob& job) {
  // A job that names no screens and keeps none (keptScreen below 0) removes nothing. Undo and redo
  // work from what was stored and need no list.
  if ((job.screens.empty() && job.keptScreen < 0) || jobKind() == JobKind_UndoCmd || jobKind() == JobKind_RedoCmd)
    return;
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design.Get());
  const ComPtr<IScreenInfo> info = parts::screens(design.Get());
  const std::vector<int> removed = removedScreens(design.Get());
  for (unsigned short p = 0; p < packages; ++p) {
    // With three packages, package 2 leaves p = 2 alone, while package 0 lets 0, 1 and 2 through.
    if (job.package != 0 && p != job.package) continue;
    for (const int s : removed) {
      const short model = parts::screenModel(info.Get(), static_cast<unsigned short>(s), p);
      // A negative number means the screen has no model in this package, so there is nothing to
      // store for it.
      if (model >= 0) undoModels_.emplace_back(p, static_cast<unsigned short>(model));
    }
  }
}

std::vector<int> CColorInfoModifier::removedScreens(IPattern* design) const {
  if (!job_) return {};
  const unsigned short count = parts::screenCount(parts::colorInfo(design).Get());
  std::vector<int> removed;
  // Screen 0 and numbers past the end are dropped: with a count of 5, the list {0, 2, 7} gives
  // {2}.
  for (const int s : job_->screens)
    if (s > 0 && s < count) removed.push_back(s);
  // The other way to name them: all but one. With a count of 5 and keptScreen 3, screens 1, 2 and
  // 4 are removed; keptScreen 0 removes all four.
  if (job_->keptScreen >= 0)
    for (int s = 1; s < count; ++s)
      if (s != job_->keptScreen) removed.push_back(s);
  return removed;
}

bool CColorInfoModifier::IsModelChanged(unsigned short package, unsigned short model) {
  std::lock_guard g(objectLock());
  // Asked before the pass, because a job that removes screens may have no pixel work at all. A
  // pair listed twice does no harm, as any hit counts.
  if (std::ranges::count(undoModels_, std::pair{package, model}) != 0) return true;
  if (!job_ || !job_->pass) return false;
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  return design && pixels::StoresModel(*job_->pass, design.Get(), package, model);
}

bool CColorInfoModifier::IsModelSelected(unsigned short package, unsigned short model) {
  std::lock_guard g(objectLock());
  if (!job_ || !job_->pass) return false;
  ComPtr<IPattern> design;
  VEYRA_CHECK(GetPattern(0, design.ReleaseAndGetAddressOf()), static_cast<IPlugInFilter*>(this));
  return design && pixels::SelectsModel(*job_->pass, design.Get(), package, model);
}

bool CColorInfoModifier::ProcessesAllPackages() {
  std::lock_guard g(objectLock());
  // Tested first so that it overrides pixels::AllPackages: these lines run in the one package
  // GetPackageToProcess names.
  if (job_ && job_->pass && compress::OnBackground(*job_->pass) && job_->pass->linePass) return false;
  // A job without a pass answers true, but GetLastPackage gives 0 for it, so package 0 is all it
  // covers.
  return !job_ || !job_->pass || pixels::AllPackages(*job_->pass);
}

// Job 49's package is made when the run asks for it once the undo data are stored.
int CColorInfoModifier::GetPackageToProcess() {
  std::lock_guard g(objectLock());
  if (!job_ || !job_->pass) return -1;
  PixelPass& pass = *job_->pass;
  if (compress::OnBackground(pass)) {
    const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
    return design ? compress::BackgroundPackage(pass, design.Get()) : -1;
  }
  if (!structurejobs::IsStructureJob(pass.code)) return pixels::SinglePackage(pass);
  // Both conditions are needed: the undo data must hold the packages as they were without the
  // structure, and structureAdded keeps a repeated question from adding a second one.
  if (!pass.structureAdded && undoStored_) {
    const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
    if (!design) VEYRA_THROW(CVeyraException::NullPointer);
    structurejobs::AddBackground(pass, design.Get());
  }
  // -1 means there is no single package to name yet; a structure job answers so until its
  // background has been added.
  return pass.structureAdded ? pass.package : -1;
}

// A job without pixels stays in package 0: it may remove the others before the run reaches them.
unsigned short CColorInfoModifier::GetLastPackage() {
  {
    std::lock_guard g(objectLock());
    if (!job_ || !job_->pass) return 0;
    // A merge goes as far as the merged package, which it removes at its end.
    if (mergejobs::IsMergeJob(job_->pass->code)) return job_->pass->package;
  }
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  unsigned short count = 0;
  if (design) VEYRA_CHECK(design->GetNrOfPackages(&count), design.Get());
  // Turns the count into the last index, 3 packages giving 2. Without the test a count of 0 would
  // wrap to 65535.
  return count > 0 ? static_cast<unsigned short>(count - 1) : 0;
}

unsigned int CColorInfoModifier::GetNrOfSubThreads() {
  std::lock_guard g(objectLock());
  return job_ && job_->pass && pixels::RunsOnSubThreads(*job_->pass) ? subThreads_.load() : 1;
}

// Runs on every sub-thread at once; the job is not changed while its lines are filtered.
void CColorInfoModifier::FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int) {
  // Takes no lock, since locking here would make the sub-threads wait for each other on every
  // line. This holds as long as job_, runDesign_ and jobModel_ change before or after the lines
  // and not among them. The helpers for jobs 58, 46 and the render jobs are handed objectLock() to
  // take for themselves.
  if (!job_ || !job_->pass) return;
  if (IsValueTableJob(job_->pass->code))
    valueTables_.Apply(data, SrcHeight(), subThread);
  else if (job_->pass->code == 58)
    blocks_.SoftFrameLine(runDesign_.Get(), objectLock(), line, data, shared_.load());
  else if (job_->pass->code == 46)
    fills_.Line(line, data, objectLock(), shared_.load());
  else if (renderjobs::IsRenderJob(job_->pass->code))
    renders_.Line(line, data, objectLock(), shared_.load());
  else if (mergejobs::IsMergeJob(job_->pass->code))
    merges_.Line(*job_->pass, line, data, subThread);
  else if (importjobs::IsImportJob(job_->pass->code))
    imports_.Line(*job_->pass, line, data, subThread);
  else if (compress::IsCompressJob(job_->pass->code))
    compress::Line(*job_->pass, line, data, jobModel_.Get());
  else
    pixels::FilterPassLine(*job_->pass, line, data, SrcHeight(), CurrentModelNr());
}

void CColorInfoModifier::FillThreadPara(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks,
                                        unsigned int i, unsigned short currentPackage, bool foreground) {
  CPlugInFilterImpl::FillThreadPara(blocks, i, currentPackage, foreground);
  // Read after the base class has filled the block, and from the first block alone; FilterLine
  // passes it on to the block, fill and render helpers.
  if (i == 0) shared_ = blocks[0]->GetSharedState();
}

void CColorInfoModifier::ReleaseRunResources() {
  std::lock_guard g(objectLock());
  shared_ = nullptr;
  blocks_.Release();
  fills_.Release();
  renders_.Release();
  merges_.Release();
  imports_.Release();
  valueTables_.Release();
  // The temporary model has to go while runDesign_ still holds the design. Setting copy to -1
  // keeps a second call from removing it again.
  if (job_ && job_->pass && job_->pass->copy >= 0 && runDesign_) {
    const ComPtr<IImageModelContainer> c = parts::package(runDesign_.Get(), 0);
    VEYRA_CHECK(c->RemoveTemporaryModel(static_cast<unsigned short>(job_->pass->copy)), c.Get());
    job_->pass->copy = -1;
  }
  // Empties the slot OnPreModifyPattern filled, so the import source is not kept alive by job_,
  // which outlasts the run.
  if (job_ && job_->other) *job_->other = nullptr;
  runDesign_ = nullptr;
  jobModel_ = nullptr;
  CPlugInFilterImpl::ReleaseRunResources();
  if (job_ && job_->pass && importjobs::IsImportJob(job_->pass->code)) importjobs::ReleaseSource(*job_->pass);
}

QString CColorInfoModifier::GetJobName() {
  // Both a code without a name and a text that cannot be loaded give an empty string; applyJob
  // then names the job by its number alone.
  const int text = JobNameText(recorder_.jobCode());
  if (text == 0) return QString();
  return plugin::loadModuleText(kColorInfoModuleNr, text).value_or(QString());
}

unsigned int CColorInfoModifier::GetDesignPixelWidth(int fileId) {
  ComPtr<IPattern> design;
  VEYRA_CHECK(GetPattern(static_cast<short>(fileId), design.ReleaseAndGetAddressOf()),
              static_cast<IPlugInFilter*>(this));
  // A missing design is an exception and not a width of 0, so a caller cannot take 0 for a real
  // width.
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  unsigned int width = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  return width;
}

}  // namespace veyra::colorinfo
