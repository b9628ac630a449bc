// The jobs that rewrite pixels: their records, what the replay prepares before the lines,
// and the run's questions (which packages, which models, what the views redraw).
#include <algorithm>
#include <cstring>

#include "compress_jobs_p.h"
#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "halftone_jobs_p.h"
#include "import_jobs_p.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "mask_jobs_p.h"
#include "merge_jobs_p.h"
#include "pixel_pass_p.h"
#include "render_jobs_p.h"
#include "structure_jobs_p.h"

namespace veyra::colorinfo {
namespace {

using namespace parts;

// The mask mode of job 44 that carries no polygon: the lines are set to 0 and the observers are
// told that the mask is empty.
constexpr int kClearQuickMask = 4;

bool isQuickMaskJob(int code) { return (code >= 44 && code <= 47) || code == 58; }

// Job 44 with a polygon: the mask creator writes the quick mask in the replay.
bool rendersPolygon(const PixelPass& pass) { return pass.code == 44 && pass.maskMode != kClearQuickMask; }

// Package 0's quick mask; made first when there is none and make is set.
short quickMask(IPattern* d, bool make) {
  const ComPtr<IImageModelContainer> c = package(d, 0);
  ComPtr<IImageModel> model;
  short index = -1;
  VEYRA_CHECK(c->GetQuickMask(model.ReleaseAndGetAddressOf(), &index), c.Get());
  // Without make, a missing quick mask is an answer and not an error: the caller gets -1.
  if (index >= 0 || !make) return index;
  const ComPtr<IColorInfo> info = colorInfo(d);
  VEYRA_CHECK(info->AddMask(ModelType_QuickMask, 0, -1, 0), info.Get());
  // AddMask reports no index, so the container is asked again for the model it now holds.
  VEYRA_CHECK(c->GetQuickMask(model.ReleaseAndGetAddressOf(), &index), c.Get());
  if (index < 0) VEYRA_THROW(CVeyraException::Unexpected);
  return index;
}

ComPtr<IImageModel> modelAt(IPattern* d, unsigned short p, unsigned short m) {
  const ComPtr<IImageModelContainer> c = package(d, p);
  return take<IImageModel>(c.Get(), [&](IImageModel** out) { return c->GetImageModel(out, m); });
}

// Such models have no lines for a job to read or write. Both flags count as set when they are not
// 0.
bool isDeletedOrVirtual(IPattern* d, unsigned short p, unsigned short m) {
  char deleted = 0, isVirtual = 0;
  VEYRA_CHECK(d->IsModelDeleted(p, m, &deleted), d);
  VEYRA_CHECK(d->IsVirtualModel(p, m, &isVirtual), d);
  return deleted || isVirtual;
}

// Screens count from 0: with 4 screens, 3 passes and 4 throws.
void requireScreen(IPattern* d, unsigned int s) {
  const unsigned short n = screenCount(colorInfo(d).Get());
  if (s >= n) replay::outOfRange("screen", s, n);
}

// The quick mask shown, as the user works on it next.
void showQuickMask(IPattern* d) {
  ComPtr<IQuickMaskMgr> manager;
  VEYRA_CHECK(d->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), d);
  // A design without a manager is accepted; its quick mask is then written without being shown.
  if (manager) VEYRA_CHECK(manager->SetQuickMaskToggleStatus(SelectStatus_On, 1), manager.Get());
}

// The frame reads the quick mask as it was before the run while the run writes it.
short temporaryCopy(IPattern* d, unsigned short quickMask) {
  const ComPtr<IImageModelContainer> c = package(d, 0);
  _EPixmapType type = PixmapType_None;
  const ComPtr<IImageModel> mask = modelAt(d, 0, quickMask);
  VEYRA_CHECK(mask->GetPixmapType(&type), mask.Get());
  unsigned short index = 0;
  VEYRA_CHECK(c->AddTemporaryModel(type, ModelType_Screen, &index), c.Get());
  // The new model is made with the quick mask's own pixmap type before the pixels are copied over.
  VEYRA_CHECK(c->CopyModel(quickMask, index, 0), c.Get());
  return static_cast<short>(index);
}

// Returns the step that the replay runs later on the design. It shares the pass by pointer, so the
// models found then are seen by the line work and the record is kept alive until it has run.
JobAction prepareQuickMask(const std::shared_ptr<PixelPass>& pass) {
  return [pass](IPattern* d) {
    // The source of job 45 is resolved first, so a screen that cannot be used throws before a
    // quick mask is added to the design.
    if (pass->code == 45) {
      requireScreen(d, pass->sourceScreen);
      const short model = screenModel(screens(d).Get(), pass->sourceScreen, 0);
      if (model < 0 || isDeletedOrVirtual(d, 0, static_cast<unsigned short>(model)))
        replay::outOfRange("source screen without lines", pass->sourceScreen, 0);
      pass->source = modelAt(d, 0, static_cast<unsigned short>(model));
      VEYRA_CHECK(pass->source->GetBytesPerPixel(&pass->sourceBytes), pass->source.Get());
      // Negative means that no package was named. A package without an alpha mask leaves the
      // pointer null, and the line work then skips the cut.
      if (pass->sourcePackage >= 0) {
        const ComPtr<IImageModelContainer> c = package(d, static_cast<unsigned short>(pass->sourcePackage));
        short index = -1;
        VEYRA_CHECK(c->GetAlphaMask(pass->alphaMask.ReleaseAndGetAddressOf(), &index), c.Get());
      }
    }
    pass->package = 0;
    pass->model = quickMask(d, true);
    showQuickMask(d);
    // Needs pass->model, so it must follow the search for the quick mask.
    if (pass->code == 58) pass->copy = temporaryCopy(d, static_cast<unsigned short>(pass->model));
    if (rendersPolygon(*pass)) {
      maskjobs::RenderPolygon(*pass, d);
      // The polygon is already in the mask here. With linePass off, SelectsModel picks no model
      // and no lines run over it.
      pass->linePass = false;
    }
  };
}

[[noreturn]] void badMaskMode(int mode) {
  VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The recorded quick mask job has mask mode %1.").arg(mode));
}

// Reads the arguments at once, while the reader stands at the job, and leaves all work on the
// design to the returned action. Job 47 has no arguments and job 58 a single one; the others start
// with the position at which they end.
JobAction readQuickMaskJob(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  if (pass->code == 47) return prepareQuickMask(pass);
  if (pass->code == 58) {
    pass->softDistance = r.i32();
    return prepareQuickMask(pass);
  }
  const std::uint64_t end = r.u64();
  if (pass->code == 44) {
    pass->maskMode = r.i32();
    pass->polygonSoft = r.i32();
    // The mode is checked before the polygon is read, because it decides whether one follows.
    if (pass->maskMode != kClearQuickMask && !maskjobs::IsFillMode(pass->maskMode)) badMaskMode(pass->maskMode);
    if (pass->polygonSoft < 0)
      VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The recorded polygon has a negative soft distance."));
    if (pass->maskMode != kClearQuickMask) pass->polygon = r.polygon();
  } else if (pass->code == 46) {
    pass->maskMode = r.i32();
    pass->fillInFile = r.u8() != 0;
    pass->fillColour = r.u32();
    pass->tolerance = r.u32();
    pass->seedX = r.i32();
    pass->seedY = r.i32();
    if (!maskjobs::IsFillMode(pass->maskMode)) badMaskMode(pass->maskMode);
  } else {
    // The unsigned number is kept as a short, so a recorded 65535 becomes -1, which
    // prepareQuickMask takes as no package.
    pass->sourcePackage = static_cast<short>(r.u16());
    pass->sourceScreen = r.u16();
    pass->maskMode = r.i32();
    pass->flat = r.boolean();
  }
  // A mismatch means that the fields were not read as they were written. It throws before an
  // action exists, so the design is not touched.
  if (end != r.position())
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The recorded quick mask job ends elsewhere than it says."));
  return prepareQuickMask(pass);
}

// The position is captured on its own because the pass has no use for it after the screen is made.
JobAction readDuplicateScreen(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->package = r.u16();
  pass->sourceScreen = r.u16();
  const short position = r.i16();
  return [pass, position](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    requireScreen(d, pass->sourceScreen);
    const ComPtr<IScreenInfo> screenInfo = screens(d);
    const short from = screenModel(screenInfo.Get(), pass->sourceScreen, pass->package);
    // A screen without a model in this package has no lines to copy, so this is settled before
    // DuplicateScreen changes the design.
    if (from < 0) replay::outOfRange("screen of the package", pass->sourceScreen, 0);
    VEYRA_CHECK(info->DuplicateScreen(pass->sourceScreen, position, pass->package), info.Get());
    // The new screen has the highest number: if there are 6 screens after the call, the copy is
    // screen 5.
    const auto copy = static_cast<unsigned short>(screenCount(info.Get()) - 1);
    pass->screen = copy;
    pass->model = screenModel(screenInfo.Get(), copy, pass->package);
    // FilterPassLine copies this model's lines into pass->model one by one.
    pass->source = modelAt(d, pass->package, static_cast<unsigned short>(from));
  };
}

bool isHalftoneJob(int code) { return code == 35 || code == 36; }

constexpr int kGroundThroughAlphaMask = 39;

// The number of package 0's alpha mask; -1 none.
short alphaMaskNr(IPattern* d) {
  // This is the number in the mask header, not the position of the mask's model.
  // prepareGroundThroughAlphaMask translates one into the other.
  short mask = -1;
  const ComPtr<IMaskInfoHeader> header = maskHeader(d);
  VEYRA_CHECK(header->GetAlphaMaskNrForPackage(0, &mask), header.Get());
  return mask;
}

// Keeps job 39 on the picture content, so that package 0's masks, including the one it reads, are
// not changed by it.
bool isScreenOrPicture(IPattern* d, unsigned short p, unsigned short m) {
  _EModelType type = ModelType_Screen;
  const ComPtr<IImageModel> model = modelAt(d, p, m);
  VEYRA_CHECK(model->GetModelType(&type), model.Get());
  return type == ModelType_Screen || type == ModelType_Picture;
}

// Job 39: package 0's alpha mask, the ground colour and which 8-bit models are two-level.
JobAction prepareGroundThroughAlphaMask(const std::shared_ptr<PixelPass>& pass) {
  return [pass](IPattern* d) {
    pass->package = 0;
    const short mask = alphaMaskNr(d);
    short position = -1;
    if (mask >= 0) VEYRA_CHECK(masks(d)->GetImageModelPosition(static_cast<unsigned short>(mask), &position), d);
    // Covers both a package without an alpha mask, where position was never set, and a mask that
    // has no model.
    if (position < 0)
      VEYRA_THROW_TEXT(err::BadJobArgument,
                       QStringLiteral("The first package has no alpha mask to bring the ground colour in through."));
    pass->alphaMask = modelAt(d, 0, static_cast<unsigned short>(position));
    const ComPtr<IColorwayHeader> header = colorway(colorInfo(d).Get());
    ComPtr<IColorwayColor> colours;
    VEYRA_CHECK(header.As(&colours), header.Get());
    // Colour 0 of the colorway is the ground colour. It is fetched once here, so the lines need
    // not ask the design for it.
    const ComPtr<IBaseColor> ground =
        take<IBaseColor>(colours.Get(), [&](IBaseColor** out) { return colours->GetColor(0, out); });
    VEYRA_CHECK(ground->GetTrcColor(&pass->groundTrc), ground.Get());
    const ComPtr<IImageModelContainer> c = package(d, 0);
    unsigned short models = 0;
    VEYRA_CHECK(c->GetNrOfModels(&models), c.Get());
    // One entry per model of package 0, so the line work can index it by model number. An entry
    // stays 0 if the halftone mode cannot be read, which treats the model as having grey levels.
    pass->twoLevel.assign(models, 0);
    for (unsigned short m = 0; m < models; ++m) {
      _EHalftoneMode mode = HalftoneMode_256;
      if (SUCCEEDED(d->GetHalftoneMode(0, m, &mode))) pass->twoLevel[m] = mode == HalftoneMode_2 ? 1 : 0;
    }
  };
}

}  // namespace

// Must list the same kinds of job as ReadPixelJob: a code accepted here without a reader there
// would end in an empty action.
bool IsPixelJob(int code) {
  return isQuickMaskJob(code) || isHalftoneJob(code) || code == 33 || code == kGroundThroughAlphaMask ||
         IsValueTableJob(code) || compress::IsCompressJob(code) || renderjobs::IsRenderJob(code) ||
         mergejobs::IsMergeJob(code) || importjobs::IsImportJob(code) || structurejobs::IsStructureJob(code);
}

// Hands the reader to the code that knows the job's layout; the first match takes it. Job 39 gets
// no reader because it has no arguments.
JobAction ReadPixelJob(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  if (isQuickMaskJob(pass->code)) return readQuickMaskJob(r, pass);
  if (pass->code == 33) return readDuplicateScreen(r, pass);
  if (isHalftoneJob(pass->code)) return halftone::Read(r, pass);
  if (pass->code == kGroundThroughAlphaMask) return prepareGroundThroughAlphaMask(pass);
  if (IsValueTableJob(pass->code)) return halftone::ReadValueTable(r, pass);
  if (compress::IsCompressJob(pass->code)) return compress::Read(r, pass);
  if (renderjobs::IsRenderJob(pass->code)) return renderjobs::Read(r, pass);
  if (mergejobs::IsMergeJob(pass->code)) return mergejobs::Read(r, pass);
  if (importjobs::IsImportJob(pass->code)) return importjobs::Read(r, pass);
  if (structurejobs::IsStructureJob(pass->code)) return structurejobs::Read(r, pass);
  // An empty function, which must not be called without a test.
  return {};
}

namespace pixels {

// Finds the target in the design as it now is, without the prepare step. The quick mask is only
// looked up, not made: if it is gone, pass.model becomes -1 and SelectsModel picks nothing.
void FindTarget(PixelPass& pass, IPattern* design) {
  if (isQuickMaskJob(pass.code)) pass.model = quickMask(design, false);
  if (isHalftoneJob(pass.code)) halftone::FindTarget(pass, design);
  if (IsValueTableJob(pass.code)) halftone::CheckValueTable(pass, design);
  if (renderjobs::IsRenderJob(pass.code)) renderjobs::FindTarget(pass, design);
  if (mergejobs::IsMergeJob(pass.code)) mergejobs::FindTarget(pass, design);
}

// For these jobs SelectsModel has to be asked about each package; the others stay within the one
// that SinglePackage names.
bool AllPackages(const PixelPass& pass) {
  return isHalftoneJob(pass.code) || pass.code == 20 || pass.code == 21 || pass.code == 29 ||
         mergejobs::IsMergeJob(pass.code);
}

int SinglePackage(const PixelPass& pass) { return pass.package; }

// The jobs that can touch several models answer first, each by its own rule. What is left works on
// one model, the pass's target.
bool SelectsModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model) {
  if (compress::IsCompressJob(pass.code)) return compress::SelectsModel(pass, package, model);
  if (mergejobs::IsMergeJob(pass.code)) return mergejobs::SelectsModel(pass, package, model);
  if (isHalftoneJob(pass.code))
    return halftone::SelectsModel(pass, design, package, model) && !isDeletedOrVirtual(design, package, model);
  if (pass.code == kGroundThroughAlphaMask)
    return package == 0 && !isDeletedOrVirtual(design, package, model) && isScreenOrPicture(design, package, model);
  // The negative test must come before the cast, which would turn -1 into 65535.
  if (!pass.linePass || pass.model < 0 || package != pass.package || model != static_cast<unsigned short>(pass.model))
    return false;
  return !isDeletedOrVirtual(design, package, model);
}

// The lines of a model that changes its form keep their pixels.
bool StoresModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model) {
  if (compress::IsCompressJob(pass.code) || structurejobs::IsStructureJob(pass.code)) return false;
  // These jobs have their own rule for what to store, which need not match the models whose lines
  // they run over.
  if (mergejobs::IsMergeJob(pass.code)) return mergejobs::StoresModel(pass, package, model);
  if (renderjobs::IsFlattenJob(pass.code)) return renderjobs::StoresModel(pass, design, package, model);
  if (rendersPolygon(pass)) {
    // After the polygon is rendered linePass is false and SelectsModel would say no, though the
    // mask's pixels did change. A copy with linePass set gives the right answer and leaves the
    // pass itself alone.
    PixelPass lines = pass;
    lines.linePass = true;
    return SelectsModel(lines, design, package, model);
  }
  return SelectsModel(pass, design, package, model);
}

// The polygon of job 44 gives UpdateMode_Rect in modes 1 and 2, while clearing the mask gives
// UpdateMode_All. A compress job that has a pass asks for no redraw here.
_EUpdateMode UpdateMode(const PixelPass& pass) {
  if (compress::IsCompressJob(pass.code) && compress::HasPass(pass)) return UpdateMode_None;
  if (pass.code == 46 || pass.code == 47 || pass.code == 58 || (pass.code == 44 && !ChangesPolygonBounds(pass)))
    return UpdateMode_All;
  return UpdateMode_Rect;
}

bool ChangesPolygonBounds(const PixelPass& pass) {
  return pass.code == 44 && (pass.maskMode == 1 || pass.maskMode == 2);
}

// Job 44 is kept off the sub-threads in all its modes, even when it only clears lines; job 46 only
// when it fills in the file.
bool RunsOnSubThreads(const PixelPass& pass) {
  return pass.code != 44 && !(pass.code == 46 && pass.fillInFile) && !renderjobs::IsFlattenJob(pass.code);
}

// Returns true with a size only for a compressed model of a job that can bring in new ones.
// Otherwise the result is false and the size 0, so callers must look at the result first.
bool ReorgTileSize(const PixelPass& pass, IPattern* design, unsigned short m, unsigned int* size) {
  *size = 0;
  if (pass.code != 33 && pass.code != 40 && !importjobs::IsImportJob(pass.code)) return false;
  const ComPtr<IImageModelContainer> c = package(design, pass.package);
  unsigned int height = 0;
  VEYRA_CHECK(c->GetShapeHeight(&height), c.Get());
  _EPixmapType type = PixmapType_None;
  const ComPtr<IImageModel> model = modelAt(design, pass.package, m);
  VEYRA_CHECK(model->GetPixmapType(&type), model.Get());
  // For the compressed types the size is one pixel column of the shape: 2 bytes a pixel and a
  // height of 1000 give 2000.
  if (type != PixmapType_L08Compressed && type != PixmapType_L12Compressed && type != PixmapType_TrCCompressed)
    return false;
  *size = static_cast<unsigned int>(bytesPerPixelOf(type)) * height;
  return true;
}

// Tells the design's observers about a changed quick mask. Compress jobs have their own follow-up,
// and the other jobs need none per model.
void AfterModel(const PixelPass& pass, IPattern* design, unsigned short p, unsigned short m) {
  if (compress::IsCompressJob(pass.code)) return compress::AfterModel(pass, design, p, m);
  if (!isQuickMaskJob(pass.code)) return;
  const _EObserverEvent event = pass.code == 44 && pass.maskMode == kClearQuickMask ? ObserverEvent_MaskContentEmpty
                                                                                    : ObserverEvent_MaskContentChanged;
  // Package and model are packed as two 16-bit numbers in the machine's byte order: on a
  // little-endian machine, package 0 and model 7 give the bytes 0, 0, 7, 0.
  unsigned char record[4];
  std::memcpy(record, &p, 2);
  std::memcpy(record + 2, &m, 2);
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(design, observing.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(observing->InformObservers(event, record, sizeof record), observing.Get());
}

// Clean-up that has to wait until the package's lines are finished. For job 39 this removes the
// alpha mask, which the lines read until then.
void AfterPackage(const PixelPass& pass, IPattern* design, unsigned short p) {
  if (mergejobs::IsMergeJob(pass.code)) return mergejobs::AfterPackage(pass, design, p);
  if (renderjobs::IsFlattenJob(pass.code)) return renderjobs::AfterPackage(pass, design, p);
  if (pass.code != kGroundThroughAlphaMask || p != 0) return;
  // The number is looked up afresh, as the prepare step kept only the mask's model. If there is no
  // mask any more, there is nothing to remove.
  const short mask = alphaMaskNr(design);
  if (mask >= 0) VEYRA_CHECK(colorInfo(design)->RemoveMask(static_cast<unsigned short>(mask)), design);
}

}  // namespace pixels
}  // namespace veyra::colorinfo
