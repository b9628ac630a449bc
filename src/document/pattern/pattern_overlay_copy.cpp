// Copies of the overlay structure for the renderers: each colour with a reference of the
// caller's, the packages' background flags and the mark flags of marked screens.
#include "pattern_p.h"

#include <algorithm>
#include <utility>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/overlay_calc_copy.h"

namespace veyra::pattern {

namespace {

// Hands renderers copies of the overlay structure that they own. handOutOverlay does this for
// every getter: it copies the entries, takes a reference for each colour, then adds background
// flags and marks, while a HandedCopy gives everything back if a step fails. The current colorway
// is served from the stored structure and another one is built for the call. The alternative form
// builds with force, filters by the caller's list and then repairs what the filtering upset, the
// repeat counts and the alpha mask indices.
bool isPicture(const _structOverlayCalc& e) { return e.usModelPos != 0xFFFF && e.eHalftoneMode == 0; }
// Relies on the two markers being the highest 16-bit values, above any model position.
bool isBackgroundOrBlotch(const _structOverlayCalc& e) { return e.usModelPos >= 0xFFFE; }

// A copy being handed out: until it is, its references and mark arrays are given back as
// its taker would give them back.
class HandedCopy {
 public:
  explicit HandedCopy(std::size_t n) : entries_(taskArray<_structOverlayCalc>(n)), n_(static_cast<int>(n)) {}
  ~HandedCopy() { releaseOverlayCalcCopy(entries_, n_); }
  // A second owner would give the same references and arrays back twice.
  HandedCopy(const HandedCopy&) = delete;
  HandedCopy& operator=(const HandedCopy&) = delete;
  _structOverlayCalc* get() const { return entries_; }
  // Ownership passes to the caller, and the destructor no longer holds the array.
  _structOverlayCalc* release() { return std::exchange(entries_, nullptr); }

 private:
  _structOverlayCalc* entries_;
  int n_;
};

// The 256 mark flags of a screen from its n stored ones; null for a form the display
// does not know.
char* markArray(const char* flags, int n) {
  // Decided before the allocation, so an unknown count costs nothing and the entry just stays
  // without marks.
  if (n != 4096 && n != 2 && n != 256) return nullptr;
  char* out = taskArray<char>(256);
  // This form marks every shade, whatever the stored flags say.
  if (n == 4096) std::fill(out, out + 256, 1);
  // Two flags stand for the two ends of the range: 0 and 1 give a set flag at index 255 only.
  if (n == 2) {
    std::fill(out, out + 256, 0);
    out[0] = flags[0];
    out[255] = flags[1];
  }
  if (n == 256) std::copy(flags, flags + 256, out);
  return out;
}

}  // namespace

void CPattern::addMarks(_structOverlayCalc* entries, std::size_t count) {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!header || !screens) return;
  for (std::size_t i = 0; i < count; ++i) {
    _structOverlayCalc& e = entries[i];
    // Marks go on the first entry of a run only, as followers have repeat 0. The background passes
    // this test, the blotch does not.
    if (isPicture(e) || e.usModelPos == 0xFFFE || e.usRepeat == 0) continue;
    // The background has no model position to look up, so it keeps screen 0.
    short s = 0;
    if (e.usModelPos != 0xFFFF)
      VEYRA_CHECK(header->GetScreenNrFromPosition(e.usModelPos, e.usPackageNr, &s), header.Get());
    if (s < 0) continue;
    const auto screen = static_cast<unsigned short>(s);
    char show = 0, marked = 0;
    VEYRA_CHECK(screens->GetShowMark(screen, &show), screens.Get());
    // Both conditions are needed: the screen has to show its marks and be marked.
    if (!show) continue;
    VEYRA_CHECK(screens->IsScreenMarked(screen, &marked), screens.Get());
    if (!marked) continue;
    int n = 0;
    char* raw = nullptr;
    VEYRA_CHECK(screens->GetMark(screen, 1, &n, &raw), screens.Get());
    // Takes ownership before the count is checked, so the buffer is freed when the next line
    // throws.
    const TaskMem<char> flags(raw);
    if (n < 0 || static_cast<std::size_t>(n) > kMaxShades || (n > 0 && !raw)) VEYRA_THROW(err::CountOutOfRange);
    // The array belongs to the entry from here on and is given back with the copy if a later
    // screen fails.
    e.pboMarked = markArray(raw, n);
  }
}

HRESULT CPattern::handOutOverlay(const OverlayLayers& layers, bool marks, int* entire, int* screen, int* picture,
                                 int* mask, _structOverlayCalc** out, IUnknown** overlay) {
  // An empty structure is an error for the caller, not an empty result.
  if (layers.entries.empty()) VEYRA_THROW(CVeyraException::NullPointer);
  const std::size_t n = layers.entries.size();
  HandedCopy copy(n);
  std::copy(layers.entries.begin(), layers.entries.end(), copy.get());
  // This loop must finish before anything that can throw. Until then the copy holds plain pointers
  // taken from the source, and giving it back would release colours it has no reference to.
  for (std::size_t i = 0; i < n; ++i) {
    _structOverlayCalc& e = copy.get()[i];
    e.pboMarked = nullptr;
    if (e.pIBaseColor) e.pIBaseColor->AddRef();
  }
  // A separate loop on purpose: the flag lookup can fail at any entry, and by now each colour in
  // the copy has its own reference.
  for (std::size_t i = 0; i < n; ++i) {
    _structOverlayCalc& e = copy.get()[i];
    e.boBkgFlag = 0;
    if (e.usPackageNr != 0xFFFF && header_)
      VEYRA_CHECK(header_->GetBackgroundFlag(e.usPackageNr, &e.boBkgFlag), header_.get());
  }
  // Only the screen group's layers carry marks.
  if (marks) addMarks(copy.get(), std::min(n, static_cast<std::size_t>(layers.screen + layers.picture)));
  *entire = static_cast<int>(n);
  *screen = layers.screen;
  *picture = layers.picture;
  *mask = layers.mask;
  // From here on nothing is checked any more; the counts and pointers are written only after all
  // steps that can fail.
  if (overlay) {
    *overlay = overlay_.Get();
    if (*overlay) (*overlay)->AddRef();
  }
  *out = copy.release();
  return S_OK;
}

HRESULT CPattern::GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask,
                                                     _structOverlayCalc** out, IUnknown** overlay) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(entire);
  VEYRA_REQUIRE_OUT(screen);
  VEYRA_REQUIRE_OUT(picture);
  VEYRA_REQUIRE_OUT(mask);
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  // Cleared before any work, so a failed call leaves null pointers behind.
  if (overlay) *overlay = nullptr;
  Call call(*this);
  // At blend opacity 0 the built structure has no screens besides the background, and the marks
  // are left out.
  return handOutOverlay(overlayLayers_, blendOpacity_ != 0, entire, screen, picture, mask, out, overlay);
  VEYRA_COM_CATCH(*this)
}

HRESULT CPattern::GetOverlayStructForColorway(unsigned short colorway, int* entire, int* screen, int* picture,
                                              int* mask, _structOverlayCalc** out, IUnknown** overlay) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(entire);
  VEYRA_REQUIRE_OUT(screen);
  VEYRA_REQUIRE_OUT(picture);
  VEYRA_REQUIRE_OUT(mask);
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  if (overlay) *overlay = nullptr;
  Call call(*this);
  // The stored structure is used as it stands, including one put there by SetStructForOverlayCalc.
  if (colorway == currentColorway())
    return handOutOverlay(overlayLayers_, blendOpacity_ != 0, entire, screen, picture, mask, out, overlay);
  // The built structure is a temporary that lives until handOutOverlay returns, so its colours are
  // still held while the copy takes its references. It is not stored, and each call builds anew.
  return handOutOverlay(buildOverlay(colorway, false), true, entire, screen, picture, mask, out, overlay);
  VEYRA_COM_CATCH(*this)
}

// Every listed model is kept (the whole list is compared), with the background, the blotch
// and the alpha masks of the listed packages.
HRESULT CPattern::GetAlternativeOverlayStructForColorway(unsigned short colorway, unsigned short count,
                                                         _ModelPosition* models, int* entire, int* screen, int* picture,
                                                         int* mask, _structOverlayCalc** out, IUnknown** overlay) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(entire);
  VEYRA_REQUIRE_OUT(screen);
  VEYRA_REQUIRE_OUT(picture);
  VEYRA_REQUIRE_OUT(mask);
  VEYRA_REQUIRE_OUT(out);
  // With a count of 0 the list may be null; then only the background and the blotch remain.
  if (count > 0) VEYRA_REQUIRE_IN(models);
  *out = nullptr;
  if (overlay) *overlay = nullptr;
  Call call(*this);
  // Forced, so that a listed model is not lost because its screen is toggled off or the blend
  // opacity hides it. Colorway 0xFFFF stands for the current one.
  const OverlayLayers all = buildOverlay(colorway == 0xFFFF ? currentColorway() : colorway, true);
  auto listed = [&](const _structOverlayCalc& e) {
    return std::any_of(models, models + count, [&](const _ModelPosition& m) {
      return m.usPackageNr == e.usPackageNr && m.usModelPosition == e.usModelPos;
    });
  };
  auto listedPackage = [&](const _structOverlayCalc& e) {
    return std::any_of(models, models + count, [&](const _ModelPosition& m) { return m.usPackageNr == e.usPackageNr; });
  };
  OverlayLayers kept;
  kept.colors = all.colors;
  // The group borders in the full list: with 4 screens, 1 picture and 1 mask, index 5 is the quick
  // mask and alpha masks start at 6.
  const std::size_t screens = static_cast<std::size_t>(all.screen + all.picture);
  const std::size_t masks = screens + static_cast<std::size_t>(all.mask);
  for (std::size_t i = 0; i < all.entries.size(); ++i) {
    const _structOverlayCalc& e = all.entries[i];
    const bool alpha = i >= masks;
    // An alpha mask is kept for its package, as its own position need not be listed; other entries
    // must match in both package and position.
    if (!(isBackgroundOrBlotch(e) || (alpha ? listedPackage(e) : listed(e)))) continue;
    kept.entries.push_back(e);
    // Kept but not counted, as in the full build.
    if (alpha) continue;
    if (i >= screens)
      ++kept.mask;
    else if (isPicture(e))
      ++kept.picture;
    else
      ++kept.screen;
  }
  // The runs of one screen: the first entry carries the run's length.
  for (std::size_t i = 0; i < kept.entries.size(); ++i) {
    _structOverlayCalc& e = kept.entries[i];
    // Only real screen layers form runs; the index test leaves out the masks.
    if (i >= static_cast<std::size_t>(kept.screen + kept.picture) || isPicture(e) || isBackgroundOrBlotch(e)) continue;
    // Filtering can remove the entry that carried the count: a group of 3, 0, 0 without its first
    // would read 0, 0. Counting again gives 2, 0.
    if (i > 0 && !isPicture(kept.entries[i - 1]) && !isBackgroundOrBlotch(kept.entries[i - 1]) &&
        kept.entries[i - 1].usScreenNr == e.usScreenNr) {
      e.usRepeat = 0;
      continue;
    }
    std::size_t run = 1;
    // The bound matters where the last screen meets the quick mask: that entry's screen field
    // holds a mask number, which may equal the screen's and would lengthen the run by one.
    while (i + run < kept.entries.size() && kept.entries[i + run].usScreenNr == e.usScreenNr &&
           !isPicture(kept.entries[i + run]) && !isBackgroundOrBlotch(kept.entries[i + run]) &&
           i + run < static_cast<std::size_t>(kept.screen + kept.picture))
      ++run;
    e.usRepeat = static_cast<unsigned short>(run);
  }
  // Indices copied from the full list no longer fit the shorter one. The three counts add up to
  // the index of the first alpha mask.
  linkAlphaMasks(kept, static_cast<std::size_t>(kept.screen + kept.picture + kept.mask));
  return handOutOverlay(kept, true, entire, screen, picture, mask, out, overlay);
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::pattern
