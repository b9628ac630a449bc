// The eye dropper's sampling: the value of every model under a position, in the current
// colorway's print order, and the four CMYK records of a measured colour.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"
#include "framework/interfaces/base_color.h"
#include "platform/log_hook.h"

namespace veyra::pattern {

namespace {

// Only SelectStatus_On gives 1, so a further status value would read as off. The record starts
// value-initialised, so a field that is not assigned here is zero.
_structEyeDropper record(unsigned short package, unsigned short model, _EModelType kind, unsigned short control,
                         unsigned int color, _ESelectStatus visible, _ESelectStatus selected) {
  _structEyeDropper r{};
  r.usPackageNr = package;
  r.usModelPos = model;
  r.eModelType = kind;
  r.usControlNr = control;
  r.uiColor = color;
  r.boState = visible == SelectStatus_On ? 1 : 0;
  r.boSelected = selected == SelectStatus_On ? 1 : 0;
  return r;
}

unsigned int valueAt(IImageModel* m, int x, int y) {
  unsigned int v = 0;
  VEYRA_CHECK(m->GetColorFromPosition(x, y, &v), m);
  return v;
}

// A picture under an alpha mask fades towards the background's display colour.
unsigned int fadeToBackground(unsigned int c, unsigned int g, unsigned int alpha, unsigned int opacity) {
  // w is the background's share out of 255, from a mask value of 0 to 255 and an opacity in
  // percent. Opacity 50 and alpha 128 give 50 * 128 / 100 = 64, so w is 191. Opacity 100 with
  // alpha 255 gives 0 and leaves the picture's colour alone; alpha 0 gives 255 and the
  // background's colour.
  const int w = 255 - static_cast<int>(opacity * alpha / 100);
  unsigned int out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ci = static_cast<int>((c >> shift) & 0xFF), gi = static_cast<int>((g >> shift) & 0xFF);
    // The three low bytes are blended separately, in signed integers because the background's
    // channel may be the smaller one. With w at 191, a channel of 200 over 100 becomes 200 - 100 *
    // 191 / 255 = 200 - 74 = 126, the division dropping the fraction. The top byte of the result
    // stays zero.
    out |= static_cast<unsigned int>(ci + (gi - ci) * w / 255) << shift;
  }
  return out;
}

unsigned short opacityOf(IImageModel* m) {
  unsigned short o = 0;
  VEYRA_CHECK(m->GetModelOpacity(&o), m);
  return o;
}

}  // namespace

// Under the call lock: which model each record reads and how its value is blended. No line is
// read here.
std::vector<CPattern::EyeProbe> CPattern::eyeProbes(int x, int y, int* fx, int* fy) {
  if (!raw_ || !colorInfo_ || !header_) VEYRA_THROW(CVeyraException::Unexpected);
  const Repeat rep = repeatOf(raw_.get());
  // The position is folded into the repeat once, here. eyeValue later reads the models at fx and
  // fy, not at the caller's x and y.
  foldIntoRepeat(rep, x, y, fx, fy);

  const ComPtr<IColorwayHeader> cwHeader = currentColorwayHeader();
  const ComPtr<IColorwayColor> cw = currentColorwayColor();
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IMaskInfoHeader> maskHeader;
  VEYRA_CHECK(GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!screens) VEYRA_THROW(CVeyraException::Unexpected);

  // The count is loaded once and sizes both vectors, so the package loops below agree with them
  // even if packages_ changes meanwhile.
  const unsigned short packages = checkedCount(packages_.load(), kMaxPackages);
  std::vector<ComPtr<IImageModelContainer>> containers(packages);
  std::vector<ComPtr<IImageModel>> alphas(packages);
  for (unsigned short p = 0; p < packages; ++p) {
    VEYRA_CHECK(GetImageModelContainer(p, containers[p].ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!containers[p]) VEYRA_THROW(CVeyraException::Unexpected);
    // The mask is looked up once per package and shared by its picture and its screens. A null
    // entry makes eyeValue blend without a mask.
    alphas[p] = alphaMaskModel(maskHeader.Get(), masks.Get(), p);
  }
  const std::vector<unsigned short> sequence = printSequence(cwHeader.Get());
  char blotch = 0;
  VEYRA_CHECK(cwHeader->GetBlotch(&blotch), cwHeader.Get());

  std::vector<EyeProbe> out;
  // Adds a record without a model. eyeValue takes the null model to mean that uiColor is already
  // final, so the background and the blotch keep the number given here.
  const auto fixed = [&out](const _structEyeDropper& r) {
    EyeProbe p;
    p.record = r;
    out.push_back(std::move(p));
  };
  char found = 0;
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    const unsigned short s = sequence[k];
    // The first position stands for the background and also brings in the packages' pictures, so
    // the records run background, pictures, screens in print order, blotch. A sequence of one
    // position takes this branch alone and gives no blotch.
    if (k == 0) {
      if (s != 0)
        VEYRA_LOG(veyra::LogLevel::Warning,
                  QStringLiteral("Warning: Wrong print sequence, the backgroung isn't the first screen !"));
      fixed(record(0, 0xFFFF, ModelType_Screen, s, 0, SelectStatus_On, SelectStatus_Off));
      for (unsigned short p = 0; p < packages; ++p) {
        short pos = -1;
        VEYRA_CHECK(containers[p]->GetPicturePosition(&pos), containers[p].Get());
        // A negative position means that the package has no picture. It must be skipped before the
        // cast to unsigned short, which would turn -1 into 0xFFFF, the number the background's
        // record uses.
        if (pos < 0) continue;
        EyeProbe probe{{}, modelAt(p, static_cast<unsigned short>(pos)), alphas[p], EyeBlend::Picture};
        if (alphas[p]) {
          ComPtr<IBaseColor> background;
          // Only a masked picture fades, so the background's colour is fetched only then. It
          // travels in the probe because eyeValue runs without the lock and does not go back to
          // the colorway.
          VEYRA_CHECK(cw->GetColor(0, background.ReleaseAndGetAddressOf()), cw.Get());
          if (background) VEYRA_CHECK(background->GetTrcColor(&probe.background), background.Get());
        }
        _ESelectStatus visible = SelectStatus_Off, selected = SelectStatus_Off;
        VEYRA_CHECK(colorInfo_->GetToggleStatusForPicture(p, &visible, &found), colorInfo_.Get());
        VEYRA_CHECK(colorInfo_->GetSelectedStatusForPicture(p, &selected, &found), colorInfo_.Get());
        probe.record = record(p, static_cast<unsigned short>(pos), ModelType_Picture, 0, 0, visible, selected);
        out.push_back(std::move(probe));
      }
    } else if (k + 1 == sequence.size()) {
      // The last position is the blotch's; it is sampled only when the colorway has one.
      if (blotch) fixed(record(0, 0xFFFE, ModelType_Screen, s, 255, SelectStatus_On, SelectStatus_Off));
    } else {
      // The shade count goes into the probes as well, since eyeValue treats screens of two shades
      // differently.
      unsigned short shades = 0;
      VEYRA_CHECK(screens->GetNrOfShades(s, &shades), screens.Get());
      for (unsigned short p = 0; p < packages; ++p) {
        short pos = -1;
        VEYRA_CHECK(screens->GetImageModelPosition(s, p, &pos), screens.Get());
        // A screen need not have a model in every package; a pair without one gives no record.
        if (pos < 0) continue;
        _ESelectStatus visible = SelectStatus_Off, selected = SelectStatus_Off;
        VEYRA_CHECK(cw->GetToggleStatusForScreen(s, p, &visible, &found), cw.Get());
        VEYRA_CHECK(cw->GetSelectedStatusForScreen(s, p, &selected, &found), cw.Get());
        // A package above the main one lays its screens over it through its alpha mask.
        out.push_back({record(p, static_cast<unsigned short>(pos), ModelType_Screen, s, 0, visible, selected),
                       modelAt(p, static_cast<unsigned short>(pos)), p > 0 ? alphas[p] : ComPtr<IImageModel>(),
                       p > 0 ? EyeBlend::LaidOver : EyeBlend::Plain, 0, shades});
      }
    }
  }
  return out;
}

// Outside the call lock: the value of one record (a read may wait for a lent line).
unsigned int CPattern::eyeValue(const EyeProbe& probe, int x, int y) {
  if (!probe.model) return probe.record.uiColor;
  const unsigned int value = valueAt(probe.model.Get(), x, y);
  switch (probe.blend) {
    case EyeBlend::Plain: return value;
    case EyeBlend::Picture:
      // Only the low byte of the mask counts. The opacity is the picture model's own, not the
      // mask's.
      return probe.alpha ? fadeToBackground(value, probe.background, valueAt(probe.alpha.Get(), x, y) & 0xFF,
                                            opacityOf(probe.model.Get()))
                         : value;
    case EyeBlend::LaidOver: {
      // A package without an alpha mask lays its screens on fully.
      unsigned int alpha = probe.alpha ? (valueAt(probe.alpha.Get(), x, y) & 0xFF) : 255;
      // For a screen of two shades the mask only switches: alpha 1 already counts as 255, while 0
      // still hides the screen.
      if (probe.shades == 2 && alpha != 0) alpha = 255;
      // 25500 is 100 percent times the full mask value of 255. A value of 200 at opacity 50 under
      // alpha 255 gives 200 * 50 * 255 / 25500 = 100.
      return alpha == 0 ? 0 : value * opacityOf(probe.model.Get()) * alpha / 25500;
    }
  }
  return value;
}

// The models are found under the call lock and read after it is let go: a worker may hold a
// line the eye dropper waits for while it asks the design for something.
std::vector<_structEyeDropper> CPattern::sampleAt(int x, int y) {
  int fx = 0, fy = 0;
  std::vector<EyeProbe> probes;
  {
    // The inner scope ends the call before the first read. The probes hold their own references to
    // models and masks, so these stay alive without the lock.
    Call call(*this);
    probes = eyeProbes(x, y, &fx, &fy);
  }
  std::vector<_structEyeDropper> out;
  out.reserve(probes.size());
  for (const EyeProbe& probe : probes) {
    out.push_back(probe.record);
    out.back().uiColor = eyeValue(probe, fx, fy);
  }
  return out;
}

// The old records are cleared under the call lock, the sampling runs without it, and the new
// records are stored under it again. One call held throughout would keep the lock during the reads
// that sampleAt takes care to do outside it. If the sampling throws, the list stays empty and does
// not show the former position.
HRESULT CPattern::SetEyeDropperPosition(int x, int y, char update) {
  VEYRA_COM_TRY {
    Call call(*this);
    eyeRecords_.clear();
  }
  std::vector<_structEyeDropper> sampled = sampleAt(x, y);
  Call call(*this);
  eyeRecords_ = std::move(sampled);
  if (update) announcePick();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Samples as SetEyeDropperPosition does and likewise replaces the kept records, but hands out a
// copy and announces nothing.
HRESULT CPattern::GetEyeDropperStructureAtPosition(int x, int y, int* count, _structEyeDropper** records) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(records);
  *count = 0;
  *records = nullptr;
  {
    Call call(*this);
    eyeRecords_.clear();
  }
  std::vector<_structEyeDropper> sampled = sampleAt(x, y);
  Call call(*this);
  eyeRecords_ = std::move(sampled);
  // TaskMem owns the array until release passes it to the caller, so an exception before that
  // point does not leak it.
  TaskMem<_structEyeDropper> out(taskArray<_structEyeDropper>(eyeRecords_.size()));
  std::copy(eyeRecords_.begin(), eyeRecords_.end(), out.get());
  *count = static_cast<int>(eyeRecords_.size());
  *records = out.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SendCMYKEyeDropperStruct(unsigned short package, float x, float y, float z) {
  VEYRA_COM_TRY
  Call call(*this);
  unsigned char cmyk[4] = {0, 0, 0, 0};
  // Without a profile the four ink values stay 0 and the records are still made.
  if (profile_) VEYRA_CHECK(profile_->XYZToCMYK(x, y, z, cmyk), profile_.get());
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!header || !screens) VEYRA_THROW(CVeyraException::Unexpected);
  // 0xFFFF stands for a screen that was not found. The header must overwrite all four entries, or
  // the call ends with ConversionFailed before the kept records are touched.
  unsigned short which[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  _ECMYKProperty props[4] = {};
  unsigned int count = 0;
  VEYRA_CHECK(header->GetAllCMYKProperties(which, props, &count), header.Get());
  for (unsigned short s : which)
    if (s == 0xFFFF) VEYRA_THROW(err::ConversionFailed);
  const unsigned short pkg = package == 0xFFFF ? currentPackage_.load() : package;
  std::vector<_structEyeDropper> out;
  for (int i = 0; i < 4; ++i) {
    short pos = -1;
    VEYRA_CHECK(screens->GetImageModelPosition(which[i], pkg, &pos), screens.Get());
    // The records follow the order of the screens the header returned, not that of the inks, so
    // each takes its ink by property. The property less one is the index into cmyk; a property
    // outside cyan to black gives 0.
    const unsigned int color = props[i] >= CMYKProperty_Cyan && props[i] <= CMYKProperty_Black ? cmyk[props[i] - 1] : 0;
    out.push_back(record(pkg, static_cast<unsigned short>(pos), ModelType_Screen, which[i], color, SelectStatus_On,
                         SelectStatus_On));
  }
  eyeRecords_ = std::move(out);
  // Records and mode are both in place before either notice goes out.
  eyeMode_ = EyeDropperMode_None;
  const int none = eyeMode_;
  inform(ObserverEvent_EyeDropperChanged, &none, sizeof none);
  const int one = 1;
  inform(ObserverEvent_EyeDropperColorChanged, &one, sizeof one);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
