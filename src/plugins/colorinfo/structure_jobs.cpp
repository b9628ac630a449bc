/*
 * Prepares the run that fills a background structure from a screen of another design. Read takes
 * the recorded fields into the shared PixelPass, FindTarget checks the source against them,
 * AddBackground makes the package, and the action from Read then fetches the source model for the
 * run. They have to come in that order, as each relies on what the one before left in the pass.
 */
#include "structure_jobs_p.h"

#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"

namespace veyra::colorinfo::structurejobs {
namespace {

using namespace parts;

// Needs pass.other to be set. The negative result is refused before the cast, which would turn -1
// into model 65535.
ComPtr<IImageModel> sourceModel(const PixelPass& pass) {
  IPattern* other = pass.other.Get();
  const short model = screenModel(screens(other).Get(), pass.sourceScreen, 0);
  if (model < 0) replay::outOfRange("screen of the additional design", pass.sourceScreen, 0);
  const ComPtr<IImageModelContainer> c = package(other, 0);
  return take<IImageModel>(
      c.Get(), [&](IImageModel** out) { return c->GetImageModel(out, static_cast<unsigned short>(model)); });
}

}  // namespace

JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->sourceScreen = r.u16();
  pass->compress = r.u8() != 0;
  pass->opacity = r.u16();
  pass->shapeWidth = r.u32();
  pass->sourcePackage = 0;
  // Shares the pass instead of copying it, so it sees the flag that AddBackground sets after Read
  // has returned.
  return [pass](IPattern*) {
    if (!pass->structureAdded) VEYRA_THROW(CVeyraException::Unexpected);
    pass->source = sourceModel(*pass);
    VEYRA_CHECK(pass->source->GetBytesPerPixel(&pass->sourceBytes), pass->source.Get());
    if (pass->sourceBytes != 1) VEYRA_THROW(err::SourceNotEightBit);
    pass->model = 0;
    pass->linePass = true;
  };
}

void FindTarget(PixelPass& pass) {
  if (!pass.other)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The background structure's design is not open."));
  const ComPtr<IImageModel> model = sourceModel(pass);
  int bytes = 0;
  VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());
  if (bytes != 1) VEYRA_THROW(err::SourceNotEightBit);
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pass.other->GetRawData(raw.ReleaseAndGetAddressOf()), pass.other.Get());
  unsigned int width = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  // A wider design passes: 1000 recorded lines fit one of 1200, but not one of 900.
  if (pass.shapeWidth > width)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The background structure's design has %1 of the %2 lines "
                                                         "recorded.")
                                              .arg(width)
                                              .arg(pass.shapeWidth));
}

void AddBackground(PixelPass& pass, IPattern* design) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pass.other->GetRawData(raw.ReleaseAndGetAddressOf()), pass.other.Get());
  const ComPtr<IImageModelContainerHeader> header = packages(design);
  // The old structure goes first, so the number asked for below is that of the new package.
  VEYRA_CHECK(header->RemovePackageForBkgStructure(), header.Get());
  VEYRA_CHECK(header->AddPackageForBkgStructure(raw.Get(), pass.compress ? 1 : 0, pass.opacity, 1), header.Get());
  short added = -1;
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&added), header.Get());
  // Refuses 0 as well as the starting -1, before the flag is set that lets the action from Read go
  // on.
  if (added < 1) VEYRA_THROW(CVeyraException::Unexpected);
  pass.package = static_cast<unsigned short>(added);
  pass.structureAdded = true;
}

}  // namespace veyra::colorinfo::structurejobs
