/*
 * Adds a screen taken from another open design and produces its lines from the source model.
 * Reading the job only stores its fields in the shared PixelPass; the action it returns later
 * checks them against the other design, builds the resampling tables, collects the source model
 * and masks, and adds the screen. ImportPass then works from that same PixelPass, so the action
 * has to succeed before Start. Line masks and resamples one column at a time with scratch objects
 * kept per sub-thread, and ReleaseSource drops the source design and its models at the end.
 */
#include "import_jobs_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "design_parts_p.h"
#include "engines/lineops/frame/engine_create.h"
#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_events.h"
#include "funclib/pixel_maths/premultiply.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/plugin_services.h"
#include "screen_settings_p.h"

namespace veyra::colorinfo {
namespace {

using namespace parts;

constexpr int kMaskWithQuickMaskQuestion = 66;
constexpr int kImportRunCmdId = -2;  // the lock event's command: the import, not a command of the design

// Resolutions are pixels per millimetre: layOut multiplies them by millimetres to get pixel
// counts.
struct Size {
  double resX = 1, resY = 1, widthMM = 0, heightMM = 0;
  unsigned int width = 0, height = 0;
};

Size sizeOf(IPattern* d) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(d->GetRawData(raw.ReleaseAndGetAddressOf()), d);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  Size s;
  VEYRA_CHECK(raw->GetResX(&s.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&s.resY), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&s.widthMM), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&s.heightMM), raw.Get());
  VEYRA_CHECK(raw->GetWidthPixel(&s.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&s.height), raw.Get());
  return s;
}

// The resampling tables: both designs over the smaller of their sizes in millimetres.
void layOut(PixelPass& pass, const Size& from, const Size& to) {
  // Two of these resolutions are divisors below, and a width of 0 would make from.width - 1 wrap
  // round to the largest unsigned value.
  if (from.resX <= 0 || from.resY <= 0 || to.resX <= 0 || from.width == 0 || from.height == 0)
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The design to import from has no pixels."));
  // A line runs along the height of the design, so line lengths come from heights and the column
  // table from widths. Millimetres times resolution may round to more than the real pixel count,
  // hence the cap at from.height.
  pass.sourceLineLength = std::min(static_cast<unsigned int>(from.heightMM * from.resY), from.height);
  // Only the target length is cut to the common height. A source 100 mm high at 10 pixels per mm
  // and a target 80 mm high at 20 give a source length of 1000, a target length of 1600 and a
  // lineScale of 2, provided both pixel heights allow it.
  pass.targetLineLength =
      std::min(static_cast<unsigned int>(std::min(from.heightMM, to.heightMM) * to.resY), to.height);
  const auto count = std::min(static_cast<unsigned int>(std::min(from.widthMM, to.widthMM) * to.resX), to.width);
  pass.columns.resize(count);
  // Maps a column of the new screen to the source column at or before the same place. From 10 to
  // 20 pixels per mm, columns 0, 1, 2, 3 read source columns 0, 0, 1, 1. The cap keeps the last
  // columns inside the source when rounding goes past its edge.
  for (unsigned int x = 0; x < count; ++x)
    pass.columns[x] = std::min(static_cast<unsigned int>(std::floor(x * from.resX / to.resX)), from.width - 1);
  pass.lineScale = to.resY / from.resY;
}

// A shade count other than 2 or 4096, such as 16, gets the 256-shade mode.
_EHalftoneMode halftoneOf(unsigned short shades) {
  if (shades == 2) return HalftoneMode_2;
  if (shades == 4096) return HalftoneMode_4096;
  return HalftoneMode_256;
}

// Without a text manager nobody can be asked, and that counts as no. An answer other than IDYES
// also leaves the quick mask out.
bool masksWithQuickMask() {
  const ComPtr<ITextManager> texts = plugin::textManager();
  if (!texts) return false;
  VEYRA_CHECK(texts->SetQuestionDialog(kMaskWithQuickMaskQuestion, MB_YESNO), texts.Get());
  int answer = -1;
  VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  return answer == IDYES;
}

// The checks on the other design and the size tables come before AddScreen, so a job refused by
// them has not added a screen to this design.
void import(PixelPass& pass, IPattern* d) {
  IPattern* other = pass.other.Get();
  if (!other)
    VEYRA_THROW_TEXT(err::DesignNotOpen,
                     QStringLiteral("The design %1 to import a screen from is not open.").arg(pass.otherPath));
  unsigned short packages = 0;
  VEYRA_CHECK(other->GetNrOfPackages(&packages), other);
  // The package was read unsigned and stored as a short; casting back restores the recorded
  // number, so 65535, held as -1, is compared as 65535 and refused.
  const auto from = static_cast<unsigned short>(pass.sourcePackage);
  if (from >= packages) replay::outOfRange("package of the design to import from", from, packages);
  const ComPtr<IColorInfo> otherInfo = colorInfo(other);
  const unsigned short screens = screenCount(otherInfo.Get());
  // Screen 0 is refused as well as numbers past the end.
  if (pass.sourceScreen == 0 || pass.sourceScreen >= screens)
    replay::outOfRange("screen of the design to import from", pass.sourceScreen, screens);
  const ComPtr<IScreenInfo> otherScreens = parts::screens(other);
  const short model = screenModel(otherScreens.Get(), pass.sourceScreen, from);
  // Starts as virtual, so a model counts as having real lines only when the call says so. A
  // negative model number means the screen has no model in this package, and the query is skipped.
  char isVirtual = 1;
  if (model >= 0) VEYRA_CHECK(other->IsVirtualModel(from, static_cast<unsigned short>(model), &isVirtual), other);
  if (model < 0 || isVirtual) replay::outOfRange("screen with lines to import", pass.sourceScreen, 0);
  layOut(pass, sizeOf(other), sizeOf(d));
  const ComPtr<IImageModelContainer> c = package(other, from);
  pass.source = take<IImageModel>(
      c.Get(), [&](IImageModel** out) { return c->GetImageModel(out, static_cast<unsigned short>(model)); });
  VEYRA_CHECK(pass.source->GetBytesPerPixel(&pass.sourceBytes), pass.source.Get());
  short index = -1;
  VEYRA_CHECK(c->GetAlphaMask(pass.alphaMask.ReleaseAndGetAddressOf(), &index), c.Get());
  // The index decides whether there is a mask; a negative one drops whatever pointer the call
  // returned.
  if (index < 0) pass.alphaMask = nullptr;
  _EHalftoneMode halftone = HalftoneMode_256;
  // Failure is tolerated here: sourceTwoLevel then keeps the value it had. This flag describes the
  // source lines, while the new screen's own mode comes from the shade count below.
  if (SUCCEEDED(other->GetHalftoneMode(from, static_cast<unsigned short>(model), &halftone)))
    pass.sourceTwoLevel = halftone == HalftoneMode_2;
  ComPtr<IImageModel> quick;
  // The quick mask is taken from package 0 whichever package the screen comes from, unlike the
  // alpha mask, which belongs to the source package.
  VEYRA_CHECK(package(other, 0)->GetQuickMask(quick.ReleaseAndGetAddressOf(), &index), other);
  // The index is tested first, so the user is not asked about a quick mask that does not exist.
  pass.sourceQuickMask = index >= 0 && masksWithQuickMask() ? quick : nullptr;
  unsigned short shades = 256;
  VEYRA_CHECK(otherScreens->GetNrOfShades(pass.sourceScreen, &shades), otherScreens.Get());
  const ComPtr<IColorwayHeader> way = colorway(otherInfo.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(way.As(&colours), way.Get());
  const ComPtr<IBaseColor> colour =
      take<IBaseColor>(colours.Get(), [&](IBaseColor** out) { return colours->GetColor(pass.sourceScreen, out); });
  const ComPtr<IColorInfo> info = colorInfo(d);
  VEYRA_CHECK(info->AddScreen(halftoneOf(shades), colour.Get(), 0, 0, 1, 0, pass.position, 1, 0, CMYKProperty_None, 0),
              info.Get());
  pass.package = 0;
  pass.screen = static_cast<unsigned short>(screenCount(info.Get()) - 1);
  pass.model = screenModel(parts::screens(d).Get(), pass.screen, 0);
  // Without a model in package 0 there would be nowhere to write the imported lines.
  if (pass.model < 0) VEYRA_THROW(CVeyraException::Unexpected);
  CopyScreenSettings(other, pass.sourceScreen, d, pass.screen);
}

}  // namespace

namespace importjobs {

// The reads follow the field order of the record and must not be rearranged. The action holds the
// shared pointer, which keeps the pass alive until it runs; the other design has to be put into
// the pass before then.
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->otherPath = r.text();
  pass->sourcePackage = static_cast<short>(r.u16());
  pass->sourceScreen = r.u16();
  pass->position = r.i16();
  return [pass](IPattern* d) { import(*pass, d); };
}

void ReleaseSource(PixelPass& pass) {
  // The local pointer keeps the design alive while its models are released and its observers
  // informed. It also empties pass.other, so a second call returns early without sending the event
  // again.
  const ComPtr<IPattern> other = std::move(pass.other);
  pass.source = nullptr;
  pass.alphaMask = nullptr;
  pass.sourceQuickMask = nullptr;
  if (!other) return;
  ComPtr<IPatternCmds> cmds;
  char locked = 0;
  // A design that does not offer IPatternCmds is treated as not locked.
  if (SUCCEEDED(queryInterface(other.Get(), cmds.ReleaseAndGetAddressOf())) && cmds)
    VEYRA_CHECK(cmds->IsLockedByCmd(&locked), cmds.Get());
  if (locked) return;
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(other.Get(), observing.ReleaseAndGetAddressOf()), other.Get());
  // Observers receive this as raw bytes: the lock state at offset 0 and the command at offset 4.
  // The named filler makes the three bytes between them zero instead of undefined padding.
  struct {
    char locked = 0;
    char reserved[3] = {0, 0, 0};
    int cmdId = kImportRunCmdId;
  } record;
  static_assert(sizeof record == 8, "the lock event carries 8 bytes");
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_PatternLockChanged, reinterpret_cast<unsigned char*>(&record),
                                         static_cast<int>(sizeof record)),
              observing.Get());
}

}  // namespace importjobs

// Needs the source model, its bytes per pixel and the source line length, all set by import.
// Earlier lines and scalers are dropped first so a restart does not add to them, and n of 0 still
// prepares one set.
void ImportPass::Start(const PixelPass& pass, unsigned int n) {
  Release();
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(pass.source->GetPixmapType(&type), pass.source.Get());
  for (unsigned int i = 0; i < std::max(n, 1u); ++i) {
    const ComPtr<IQueryLine> set = lineops::createLineSet(pass.sourceBytes, 1);
    ComPtr<ILineData> line;
    VEYRA_CHECK(set.As(line.ReleaseAndGetAddressOf()), set.Get());
    VEYRA_CHECK(line->InitLine(pass.sourceLineLength, 0), line.Get());
    lines_.push_back(line);
    scalers_.push_back(lineops::createEngine<ILineScaler>(CLSID_LineScaler, {LineScalerMode_Scale, type}));
  }
}

void ImportPass::Release() {
  lines_.clear();
  scalers_.clear();
}

// The source line, cut by the masks (a pixel's alpha as a byte product) into the sub-thread's
// line, then resampled or copied into the new screen's line.
void ImportPass::Line(const PixelPass& pass, int n, ILineData* line, unsigned int subThread) {
  // n is a column of the new screen. Columns beyond the common width have no table entry and their
  // line is left untouched.
  if (n < 0 || static_cast<std::size_t>(n) >= pass.columns.size() || subThread >= lines_.size()) return;
  const auto v = static_cast<int>(pass.columns[std::size_t(n)]);
  CAutoReleasedLine source(v, false, pass.source.Get());
  ILineData* result = source.Line();
  const unsigned int S = pass.sourceLineLength;
  const bool masked = pass.sourceQuickMask || pass.alphaMask;
  if (masked && pass.sourceBytes == 1) {
    ILineData* own = lines_[subThread].Get();
    L08* p = pixelsOf<L08>(own);
    // The masks change a copy, because writing into the source line would alter the other design's
    // model.
    std::memcpy(p, pixelsOf<L08>(source.Line()), S);
    if (pass.sourceQuickMask) {
      CAutoReleasedLine quick(v, false, pass.sourceQuickMask.Get());
      pixel_maths::ApplyAlphaToL08(p, pixelsOf<L08>(quick.Line()), S, 1, 0, 0, 255, pass.sourceTwoLevel, S, 1, true);
      quick.Finish();
    }
    if (pass.alphaMask) {
      CAutoReleasedLine alpha(v, false, pass.alphaMask.Get());
      const L08* a = pixelsOf<L08>(alpha.Line());
      // The product is cut to a whole number: a value of 200 under alpha 128 gives 200 * 128 / 255
      // = 100.39, stored as 100. Alpha 0 clears the pixel.
      for (unsigned int i = 0; i < S; ++i) p[i] = static_cast<L08>(p[i] * a[i] * (1.0 / 255));
      alpha.Finish();
    }
    result = own;
  }
  // Equal resolutions give exactly 1.0, and the line is then copied without resampling.
  if (pass.lineScale != 1.0)
    VEYRA_CHECK(scalers_[subThread]->DoScale(result, 0, 0, line, 0, pass.targetLineLength, pass.lineScale, 1, 1),
                scalers_[subThread].Get());
  else
    VEYRA_CHECK(result->CopyPart(0, line, 0, pass.targetLineLength, OptimizeMode_None), result);
  // Finished only now, because without a mask result is still the source line itself.
  source.Finish();
}

}  // namespace veyra::colorinfo
