// Protection and marks picked in the design: the shades under a position are protected
// (or marked) or released again in every visible screen, and the changes are announced.
#include "pattern_p.h"

#include <algorithm>
#include <optional>
#include <set>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"

namespace veyra::pattern {

namespace {

// The shade flags of one screen, protection or marks, through the screen information.
struct ShadeFlags {
  IScreenInfo* screens;
  bool marks;

  std::vector<char> read(unsigned short s) const {
    int n = 0;
    char* raw = nullptr;
    VEYRA_CHECK(marks ? screens->GetMark(s, 0, &n, &raw) : screens->GetProtect(s, 0, &n, &raw), screens);
    const TaskMem<char> held(raw);
    if (n < 0 || static_cast<std::size_t>(n) > kMaxShades || (n > 0 && !raw)) VEYRA_THROW(err::CountOutOfRange);
    return std::vector<char>(raw, raw + n);
  }
  void write(unsigned short s, std::vector<char>& flags) const {
    const int n = static_cast<int>(flags.size());
    VEYRA_CHECK(marks ? screens->SetMark(s, 0, n, flags.data(), 0) : screens->SetProtect(s, 0, n, flags.data()),
                screens);
  }
  char shown(unsigned short s) const {
    char show = 0;
    VEYRA_CHECK(marks ? screens->GetShowMark(s, &show) : screens->GetShowProtect(s, &show), screens);
    return show;
  }
  void show(unsigned short s, char value) const {
    VEYRA_CHECK(marks ? screens->SetShowMark(s, value, 0) : screens->SetShowProtect(s, value), screens);
  }
};

// Holds back what the screen information announces while the design writes the flags; the
// design announces each change itself afterwards, once.
class QuietObservers {
 public:
  explicit QuietObservers(IObserving* o) : o_(o) { VEYRA_CHECK(o_->DisableObserver(), o_); }
  ~QuietObservers() { o_->EnableObserver(); }
  QuietObservers(const QuietObservers&) = delete;
  QuietObservers& operator=(const QuietObservers&) = delete;

 private:
  IObserving* o_;
};

unsigned int markValueAt(IImageModel* m, int x, int y) {
  unsigned int v = 0;
  VEYRA_CHECK(m->GetColorFromPosition(x, y, &v), m);
  return v;
}

}  // namespace

// Without a published paint cursor manager the collecting cursor is the one pixel under the
// position.
void CPattern::toggleShades(int x, int y, char collecting, char wholeScreen, bool marks) {
  if (!raw_ || !colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
  const Repeat rep = repeatOf(raw_.get());
  int fx = 0, fy = 0;
  foldIntoRepeat(rep, x, y, &fx, &fy);
  const ComPtr<IColorwayColor> cw = currentColorwayColor();
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IMaskInfoHeader> maskHeader;
  VEYRA_CHECK(GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!screens) VEYRA_THROW(CVeyraException::Unexpected);
  const unsigned short package = currentPackage_;
  unsigned short count = 0;
  VEYRA_CHECK(colorInfo_->GetNumberOfScreens(0, &count), colorInfo_.Get());
  checkedCount(count, kMaxSequence);
  const ComPtr<IImageModel> alphaModel = alphaMaskModel(maskHeader.Get(), masks.Get(), package);
  unsigned int alpha = 255;
  unsigned short alphaOpacity = 100;
  if (alphaModel) {
    alpha = markValueAt(alphaModel.Get(), fx, fy) & 0xFF;
    VEYRA_CHECK(alphaModel->GetModelOpacity(&alphaOpacity), alphaModel.Get());
  }
  (void)collecting;  // one sample either way, see above

  const ShadeFlags flags{screens.Get(), marks};
  std::vector<unsigned short> changed;
  bool anyValue = false;
  const char wasModified = modified_;
  std::optional<QuietObservers> quiet(std::in_place, static_cast<IObserving*>(this));
  for (unsigned short s = 1; s < count; ++s) {
    short pos = -1;
    VEYRA_CHECK(screens->GetImageModelPosition(s, package, &pos), screens.Get());
    if (pos < 0) continue;
    _ESelectStatus visible = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(cw->GetToggleStatusForScreen(s, package, &visible, &found), cw.Get());
    if (!found || visible != SelectStatus_On) continue;
    const ComPtr<IImageModel> m = modelAt(package, static_cast<unsigned short>(pos));
    unsigned int v = markValueAt(m.Get(), fx, fy);
    std::vector<char> shade = flags.read(s);
    if (!flags.shown(s)) std::fill(shade.begin(), shade.end(), 0);
    if (shade.empty()) continue;
    if (shade.size() == 1 && v == 255) v = 1;
    if (alphaModel) {
      if (shade.size() > 1)
        v = v * alpha * alphaOpacity / 25500;
      else if (alpha == 0)
        v = 0;
    }
    if (v == 0) continue;
    anyValue = true;
    if (wholeScreen) {
      const char inverse = shade.front() ? 0 : 1;
      std::fill(shade.begin(), shade.end(), inverse);
    } else if (v - 1 < shade.size()) {
      shade[v - 1] = shade[v - 1] ? 0 : 1;
    }
    flags.show(s, std::any_of(shade.begin(), shade.end(), [](char c) { return c != 0; }) ? 1 : 0);
    flags.write(s, shade);
    changed.push_back(s);
  }
  if (!anyValue) {
    flags.show(0, flags.shown(0) ? 0 : 1);
    changed.push_back(0);
  }
  quiet.reset();
  modified_ = wasModified;
  inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  VEYRA_CHECK(SetModifiedFlag(1), static_cast<IPattern*>(this));
  for (const unsigned short s : changed) {
    inform(marks ? ObserverEvent_MarkAreaChanged : ObserverEvent_ProtectAreaChanged, &s, sizeof s);
    inform(marks ? ObserverEvent_MarkChanged : ObserverEvent_ProtectChanged, &s, sizeof s);
  }
  VEYRA_CHECK(UpdateStructForOverlayCalc(1), static_cast<IPattern*>(this));
}

HRESULT CPattern::SetMultipleProtection(int x, int y, char collecting, char wholeScreen) {
  VEYRA_COM_TRY
  Call call(*this);
  toggleShades(x, y, collecting, wholeScreen, false);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetMultipleMark(int x, int y, char collecting, char wholeScreen) {
  VEYRA_COM_TRY
  Call call(*this);
  toggleShades(x, y, collecting, wholeScreen, true);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
