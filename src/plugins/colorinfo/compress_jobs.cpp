/*
 * Turns compress job records into the set of models whose stored form changes, and later converts
 * those models line by line. Read takes a record's fields in stream order into the shared
 * PixelPass and returns an action; nothing touches a design until that action runs. The action
 * checks numbers, enters each model to convert in compressModels and informs the design's
 * observers. The later calls, Line and AfterModel among them, work from that same pass, so the
 * action has to run before they are used.
 */
#include "compress_jobs_p.h"

#include <algorithm>
#include <cstring>

#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_events.h"
#include "funclib/design_utils/model_queries.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "plugins/base/filter/auto_released_line.h"

namespace veyra::colorinfo::compress {
namespace {

using namespace parts;

// The two change masks give the same bits different meanings: 0x10 names a screen in job 29 but
// asks for the compress pass in job 30, and 0x1 is the colour in one and the name in the other.
// Test a mask only with its own job's constants.
constexpr unsigned int kColourBit = 0x1, kNameBit = 0x10, kScreenPassBit = 0x100, kOpacityBit = 0x1000;
constexpr unsigned int kPicturePassBit = 0x10, kPictureNameBit = 0x1;
constexpr int kScreenModel = 0, kPictureModel = 2;

// The model-compress record: u16 package, i32 model type, u8 compress, u16 screen, packed.
void informModelCompress(IPattern* d, unsigned short package, int type, bool compress, unsigned short screen) {
  // The fields are copied to fixed offsets 0, 2, 6 and 7, giving 2 + 4 + 1 + 2 = 9 bytes. A plain
  // struct would be padded for the int and no longer match the layout.
  unsigned char record[9];
  std::memcpy(record, &package, 2);
  std::memcpy(record + 2, &type, 4);
  record[6] = compress ? 1 : 0;
  std::memcpy(record + 7, &screen, 2);
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(d, observing.ReleaseAndGetAddressOf()), d);
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_ModelCompress, record, sizeof record), observing.Get());
}

// Model m of package p takes the job's form when it has lines of its own in the other form. The
// model keeps its form until the run's copy of the new form takes its place: lines that were
// given back to its files are read in the form they were stored in.
bool changeForm(PixelPass& pass, IPattern* d, unsigned short p, short m, unsigned short screen) {
  // A negative number means the package holds no such model. It has to be sorted out before the
  // cast, which would turn -1 into 65535.
  if (m < 0) return false;
  const auto model = static_cast<unsigned short>(m);
  char deleted = 0, isVirtual = 0, temporary = 0;
  VEYRA_CHECK(d->IsModelDeleted(p, model, &deleted), d);
  VEYRA_CHECK(d->IsVirtualModel(p, model, &isVirtual), d);
  const ComPtr<IImageModelContainer> c = package(d, p);
  VEYRA_CHECK(c->IsTemporaryModel(model, &temporary), c.Get());
  // Deleted, virtual and temporary models are passed over, as are those already in the wanted
  // form. False tells the caller that there is nothing to inform observers about.
  if (deleted || isVirtual || temporary || IsModelCompressed(d, p, model) == pass.compress) return false;
  // The screen is kept with the model so that AfterModel can report it when the run has finished
  // that model.
  pass.compressModels.push_back({p, model, screen});
  return true;
}

// Valid screens are 0 to n - 1; with 4 screens, 3 passes and 4 is thrown as out of range.
void requireScreen(IPattern* d, unsigned short s) {
  const unsigned short n = screenCount(colorInfo(d).Get());
  if (s >= n) replay::outOfRange("screen", s, n);
}

// The package of the design's background structure, -1 when it has none.
short backgroundPackage(IPattern* d) {
  // Package 0 counts as no background structure too, so a result is either at least 1 or exactly
  // -1.
  short bkg = -1;
  VEYRA_CHECK(packages(d)->GetPackageNrForBkgStructure(&bkg), d);
  return bkg >= 1 ? bkg : short(-1);
}

unsigned short packageCount(IPattern* d) {
  unsigned short n = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&n), d);
  return n;
}

void requirePackage(IPattern* d, unsigned short p) {
  if (p >= packageCount(d)) replay::outOfRange("package", p, packageCount(d));
}

// The screens' models in every package, then the design's modified flags. Screen 0 of jobs 20
// and 29 is the background structure: the one model of its package, when the design has one.
void compressScreens(PixelPass& pass, IPattern* d, const std::vector<int>& screenList) {
  // Every number is checked before the first model is entered, so a bad one late in the list fails
  // the job before observers have heard of any change.
  for (const int s : screenList) requireScreen(d, static_cast<unsigned short>(s));
  if (pass.code != 21 && screenList.size() == 1 && screenList.front() == 0) {
    const short bkg = backgroundPackage(d);
    if (bkg < 1) replay::outOfRange("screen 0 without a background structure", 0, 0);
    // The background's package replaces whatever package the job carried, and its model is number
    // 0.
    pass.package = static_cast<unsigned short>(bkg);
    if (changeForm(pass, d, pass.package, 0, 0)) informModelCompress(d, pass.package, kScreenModel, pass.compress, 0);
  } else {
    // Screen 0 cannot be part of a job 21 list, even as its single entry, because this branch
    // looks models up by screen and has no background handling.
    if (pass.code == 21 && std::ranges::count(screenList, 0) != 0)
      replay::outOfRange("screen to compress with others", 0, 0);
    const ComPtr<IScreenInfo> info = screens(d);
    for (unsigned short p = 0; p < packageCount(d); ++p)
      for (const int s : screenList) {
        const auto screen = static_cast<unsigned short>(s);
        // A package without this screen yields a negative model, which changeForm turns down, so
        // the loop simply moves on.
        if (changeForm(pass, d, p, screenModel(info.Get(), screen, p), screen))
          informModelCompress(d, p, kScreenModel, pass.compress, screen);
      }
  }
  // The flags are set even when no model needed a new form, for instance when every listed screen
  // was already compressed.
  VEYRA_CHECK(packages(d)->SetModifiedExceptBitmap(1), d);
  VEYRA_CHECK(d->SetModifiedFlag(1), d);
}

// The picture is looked up when the action runs, not taken from the record; a package without one
// is an error rather than an empty pass.
void compressPicture(PixelPass& pass, IPattern* d) {
  requirePackage(d, pass.package);
  const ComPtr<IImageModelContainer> c = package(d, pass.package);
  short position = -1;
  VEYRA_CHECK(c->GetPicturePosition(&position), c.Get());
  if (position < 0) replay::outOfRange("package with a picture", pass.package, 0);
  if (changeForm(pass, d, pass.package, position, 0))
    informModelCompress(d, pass.package, kPictureModel, pass.compress, pass.screen);
  VEYRA_CHECK(packages(d)->SetModifiedExceptBitmap(1), d);
  VEYRA_CHECK(d->SetModifiedFlag(1), d);
}

// Every field is read whether or not the mask asks for it, since skipping one would shift all that
// follow. The action keeps copies of the values, while the pass itself is shared with the run.
JobAction readScreenProperties(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  const unsigned int change = r.u32();
  pass->package = r.u16();
  pass->screen = r.u16();
  const ComPtr<IBaseColor> colour = replay::baseColor(r);
  const QString name = r.text();
  pass->compress = r.u8() != 0;
  r.u16();  // the model
  r.u8();   // not used
  const unsigned short way = r.u16();
  const unsigned short opacity = r.u16();
  // Set while reading, so HasPass can answer before the action has run.
  pass->linePass = (change & kScreenPassBit) != 0;
  return [=](IPattern* d) {
    const ComPtr<IColorInfo> info = colorInfo(d);
    const unsigned short n = screenCount(info.Get());
    if (pass->screen >= n) replay::outOfRange("screen", pass->screen, n);
    if (change & kColourBit) {
      // The colorway number is checked only when a colour is to be set; otherwise the field is
      // ignored.
      if (way >= colorwayCount(info.Get())) replay::outOfRange("colorway", way, colorwayCount(info.Get()));
      VEYRA_CHECK(info->SetColorForColorwayNr(pass->screen, colour.Get(), way), info.Get());
    }
    if (change & kNameBit) VEYRA_CHECK(screens(d)->SetName(pass->screen, name), d);
    if (change & kOpacityBit) {
      // Screen 0 takes its opacity through the background structure, the other screens through
      // their model in the job's package.
      if (pass->screen == 0)
        VEYRA_CHECK(packages(d)->SetBkgStructureOpacity(opacity), d);
      else
        VEYRA_CHECK(d->SetModelOpacity(pass->package, ModelType_Screen, pass->screen, opacity), d);
    }
    // The one-entry list lets screen 0 take the background branch of compressScreens, just as in
    // job 20.
    if (pass->linePass) compressScreens(*pass, d, {pass->screen});
  };
}

// Follows the same pattern as readScreenProperties, with the picture's own mask bits and a shorter
// record.
JobAction readPictureProperties(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  const unsigned int change = r.u32();
  pass->package = r.u16();
  const QString name = r.text();
  pass->compress = r.u8() != 0;
  r.u16();  // the model
  pass->linePass = (change & kPicturePassBit) != 0;
  return [=](IPattern* d) {
    requirePackage(d, pass->package);
    if (change & kPictureNameBit) VEYRA_CHECK(package(d, pass->package)->SetPictureName(name), d);
    if (pass->linePass) compressPicture(*pass, d);
  };
}

}  // namespace

// Codes other than 20, 21, 22 and 29 are read as job 30, so a caller must first make sure that the
// code is a compress job.
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  switch (pass->code) {
    case 20: {
      r.u16();  // the package: the screen is compressed in every package
      const unsigned short screen = r.u16();
      pass->screen = screen;
      pass->compress = r.u8() != 0;
      r.u16();  // the model
      return [pass, screen](IPattern* d) { compressScreens(*pass, d, {screen}); };
    }
    case 21: {
      r.u16();  // the package: the screens are compressed in every package
      pass->compress = r.u8() != 0;
      const int count = r.i32();
      // A count of 0 is accepted: no model is entered, but the action still sets the modified
      // flags.
      if (count < 0) replay::outOfRange("screen count", 0, 0);
      std::vector<int> listed;
      for (int i = 0; i < count; ++i) {
        listed.push_back(r.i32());
        r.i32();  // not used
        // The limit protects the later cast to 16 bits, where 65536 would become screen 0.
        if (listed.back() < 0 || listed.back() > 0xFFFF) replay::outOfRange("screen", 0, 0);
      }
      return [pass, listed](IPattern* d) { compressScreens(*pass, d, listed); };
    }
    case 22:
      pass->package = r.u16();
      pass->compress = r.u8() != 0;
      r.u16();  // the model: the package's picture
      return [pass](IPattern* d) { compressPicture(*pass, d); };
    case 29: return readScreenProperties(r, pass);
    default: return readPictureProperties(r, pass);
  }
}

bool HasPass(const PixelPass& pass) { return pass.linePass; }

bool SelectsModel(const PixelPass& pass, unsigned short package, unsigned short model) {
  return std::ranges::any_of(pass.compressModels,
                             [&](const CompressedModel& c) { return c.package == package && c.model == model; });
}

namespace {
// Both line guards offer the same constructor, Line and Finish, so one body serves either. Finish
// is reached only after the copy succeeded, because a failed conversion throws first.
template <class Guard>
void copyLine(const PixelPass& pass, int n, ILineData* line, IImageModel* source) {
  Guard from(n, false, source);
  VEYRA_CHECK(pass.compress ? from.Line()->CompressTo(line) : from.Line()->UnCompressTo(line), from.Line());
  from.Finish();
}
}  // namespace

// Job 21 is left out because it refuses screen 0.
bool OnBackground(const PixelPass& pass) { return (pass.code == 20 || pass.code == 29) && pass.screen == 0; }

short BackgroundPackage(const PixelPass& pass, IPattern* design) {
  return OnBackground(pass) && pass.linePass ? backgroundPackage(design) : short(-1);
}

// Missing raw data also gives 0, not an error.
unsigned int BackgroundLines(IPattern* design) {
  if (backgroundPackage(design) < 0) return 0;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(packages(design)->GetBkgStructRawData(raw.ReleaseAndGetAddressOf()), design);
  unsigned int width = 0;
  if (raw) VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  return width;
}

// The guard has to match the kind of package the source model belongs to, so the choice rests on
// the same test as the rest of the background handling.
void Line(const PixelPass& pass, int n, ILineData* line, IImageModel* source) {
  if (OnBackground(pass))
    copyLine<CAutoReleasedSecondaryLine>(pass, n, line, source);
  else
    copyLine<CAutoReleasedLine>(pass, n, line, source);
}

void AfterModel(const PixelPass& pass, IPattern* design, unsigned short p, unsigned short m) {
  const auto at = std::ranges::find_if(pass.compressModels,
                                       [&](const CompressedModel& c) { return c.package == p && c.model == m; });
  // Models the action did not enter are ignored, so this may be called for any model of the run.
  if (at == pass.compressModels.end()) return;
  const bool picture = pass.code == 22 || pass.code == 30;
  // The screen comes from the entry, not from the pass: a job 21 over screens 3 and 5 reports each
  // model under its own screen.
  informModelCompress(design, p, picture ? kPictureModel : kScreenModel, pass.compress, at->screen);
}

}  // namespace veyra::colorinfo::compress
