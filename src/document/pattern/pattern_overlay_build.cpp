// The builder of the overlay structure of one colorway: the background, the pictures, the
// screens of every package in print order, the blotch, the quick mask and the alpha masks.
#include "pattern_p.h"

#include <map>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"
#include "framework/interfaces/base_color.h"
#include "platform/log_hook.h"

namespace veyra::pattern {

namespace {

// Builds the flat list of layers that shows one colorway. buildOverlay gathers the shared parts in
// an OverlayBuild, then runs three phases in a fixed order: background, pictures, screens and
// blotch, then the quick mask, then the alpha masks. The order matters because the last phase
// takes the first screen + picture entries as the layers and searches them for packages in use.
// The alpha masks are in no count, so their number is the total less the three groups. A forced
// build ignores the toggles and the blend opacity, but still leaves out screen and picture models
// that are deleted, unloaded or fully transparent.
_structOverlayCalc layer(unsigned short package, unsigned short model, IBaseColor* color, int pixmap,
                         unsigned short screen, int halftone, unsigned short opacity, unsigned short repeat,
                         int cmyk = CMYKProperty_None) {
  _structOverlayCalc e{};
  e.usPackageNr = package;
  e.usModelPos = model;
  e.pIBaseColor = color;
  e.ePixmapType = pixmap;
  e.usScreenNr = screen;
  e.eHalftoneMode = halftone;
  e.usModelOpacity = opacity;
  e.usRepeat = repeat;
  // The field holds an index into the entries, where 0 is a valid one, so -1 has to stand for no
  // alpha mask.
  e.shAlphaMask = -1;
  e.eCMYKProperty = cmyk;
  return e;
}

// Turns a percentage into the range 0 to 255, rounding down: 50 gives 12750 / 100 = 127, and 100
// gives 255.
unsigned short scaled(unsigned int percent) { return static_cast<unsigned short>(percent * 255 / 100); }

bool shown(const _ModelProperties& m) { return m.boNonDeleted && m.boLoaded && m.usOpacity != 0; }

}  // namespace

// The working state of a single build. It lives on the stack of buildOverlay, and only its out
// member survives, moved to the caller.
struct CPattern::OverlayBuild {
  OverlayBuild(CPattern& d, bool f) : design(d), force(f) {}

  CPattern& design;
  bool force;
  OverlayLayers out;
  ComPtr<IColorwayColor> cw;
  ComPtr<IScreenInfo> screens;
  ComPtr<IMaskInfo> masks;
  ComPtr<IMaskInfoHeader> maskHeader;
  unsigned short packages = 0;
  // Each package's properties are fetched once per build. A std::map leaves its elements in place
  // when others are added, so the references from props and the pointers from model stay valid
  // while further packages are looked up.
  std::map<unsigned short, std::vector<_ModelProperties>> propsOf;

  const std::vector<_ModelProperties>& props(unsigned short package) {
    auto it = propsOf.find(package);
    if (it == propsOf.end()) it = propsOf.emplace(package, design.modelProperties(package)).first;
    return it->second;
  }
  // Null for a negative position, which the lookups use for no model, and for one past the end.
  // The sign is tested before the cast, which would turn -1 into a huge index.
  const _ModelProperties* model(unsigned short package, short pos) {
    const auto& p = props(package);
    return pos >= 0 && static_cast<std::size_t>(pos) < p.size() ? &p[static_cast<std::size_t>(pos)] : nullptr;
  }
  IBaseColor* colorOf(unsigned short screen) {
    ComPtr<IBaseColor> c;
    VEYRA_CHECK(cw->GetColor(screen, c.ReleaseAndGetAddressOf()), cw.Get());
    // The layers hold plain pointers, and this list holds the references behind them. It has to
    // travel with the entries for as long as these are used.
    out.colors.push_back(c);
    return c.Get();
  }
  unsigned short packageAt(unsigned short position) {
    unsigned short p = 0;
    VEYRA_CHECK(design.header_->GetPackageFromPosition(position, &p), design.header_.get());
    return p;
  }
  bool visible(unsigned short screen, unsigned short package) {
    _ESelectStatus st = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(cw->GetToggleStatusForScreen(screen, package, &st, &found), cw.Get());
    // A screen for which no toggle status is found counts as hidden, unless the build is forced.
    return force || (found && st == SelectStatus_On);
  }
};

CPattern::OverlayLayers CPattern::buildOverlay(unsigned short colorway, bool force) {
  if (!colorInfo_ || !header_) VEYRA_THROW(CVeyraException::Unexpected);
  OverlayBuild b(*this, force);
  const ComPtr<IColorwayHeader> cwHeader = colorwayHeader(colorway);
  VEYRA_CHECK(queryInterface(cwHeader.Get(), &b.cw), cwHeader.Get());
  const std::vector<unsigned short> sequence = printSequence(cwHeader.Get());
  VEYRA_CHECK(GetScreenInfo(b.screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  VEYRA_CHECK(GetMaskInfo(b.masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  VEYRA_CHECK(GetMaskInfoHeader(b.maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  // No screen information or an empty print sequence is not an error here: the result is an empty
  // structure.
  if (!b.screens || sequence.empty()) return {};
  VEYRA_CHECK(header_->GetNrOfPackages(&b.packages), header_.get());
  checkedCount(b.packages, kMaxPackages);
  char blotch = 0;
  VEYRA_CHECK(cwHeader->GetBlotch(&blotch), cwHeader.Get());
  layScreens(b, sequence, blotch != 0);
  layQuickMask(b);
  layAlphaMasks(b);
  // The move is written out because a member of a local object would otherwise be copied on
  // return.
  return std::move(b.out);
}

// The background with the pictures, the screens of every package in print order and the blotch.
void CPattern::layScreens(OverlayBuild& b, const std::vector<unsigned short>& sequence, bool blotch) {
  // The index k is the place in the print order and s the screen number there. With the sequence
  // 0, 2, 1, 3 the background comes first, then the pictures, screen 2 and screen 1, and 3 is the
  // blotch's place.
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    const unsigned short s = sequence[k];
    if (k == 0) {
      if (s != 0)
        VEYRA_LOG(veyra::LogLevel::Warning,
                  QStringLiteral("Warning: Wrong print sequence, the backgroung isn't the first screen !"));
      // 0xFFFF (as the value or as the header's answer without a background package): opaque.
      unsigned short bkgOpacity = 0xFFFF;
      const HRESULT hr = header_->GetBkgStructureOpacity(&bkgOpacity);
      if (hr == E_NOTIMPL || hr == 0xFFFF)
        bkgOpacity = 0xFFFF;
      else
        VEYRA_CHECK(hr, header_.get());
      // The opaque value must not reach scaled: 65535 * 255 / 100 is 167114, which cut to 16 bits
      // would be 36042. An ordinary 80 becomes 204. Model position 0xFFFF marks the entry as the
      // background, which has no model behind it.
      b.out.entries.push_back(
          layer(0, 0xFFFF, b.colorOf(0), 0, s, 2, bkgOpacity == 0xFFFF ? 255 : scaled(bkgOpacity), 1));
      ++b.out.screen;
      // A forced build serves a chosen set of models (an overview, a preview), which the
      // view's blend opacity must not empty.
      if (b.force || blendOpacity_ != 10) layPictures(b);
      // At blend opacity 0 only the background and the pictures are laid, so the blotch is left
      // out as well. At 10 the pictures are missing instead, and any other value lays both.
      if (!b.force && blendOpacity_ == 0) break;
    } else if (k + 1 == sequence.size()) {
      // The last position is the blotch's; it is laid on only when the colorway has one.
      if (!blotch) continue;
      // Model position 0xFFFE marks the blotch, again without a model, so its opacity is a fixed
      // 255.
      b.out.entries.push_back(layer(0, 0xFFFE, b.colorOf(s), 0, s, 2, 255, 1));
      ++b.out.screen;
    } else {
      layScreen(b, s);
    }
  }
}

// The pictures of every package whose picture is toggled on.
void CPattern::layPictures(OverlayBuild& b) {
  for (unsigned short position = 0; position < b.packages; ++position) {
    const unsigned short p = b.packageAt(position);
    _ESelectStatus st = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(colorInfo_->GetToggleStatusForPicture(p, &st, &found), colorInfo_.Get());
    // The status starts as off, so a package whose picture is not toggled on adds nothing unless
    // the build is forced.
    if (!b.force && st != SelectStatus_On) continue;
    const auto& models = b.props(p);
    // The index runs over all models, including skipped ones, because it is stored as the layer's
    // model position.
    for (std::size_t i = 0; i < models.size(); ++i) {
      const _ModelProperties& m = models[i];
      if (m.usModelType != ModelType_Picture || m.boTemporary || !shown(m)) continue;
      // Halftone mode 0 together with a real model position is what isPicture later recognises a
      // picture by.
      b.out.entries.push_back(
          layer(p, static_cast<unsigned short>(i), nullptr, m.usPixmapType, 0, 0, scaled(m.usOpacity), 1));
      ++b.out.picture;
    }
  }
}

// One screen: its model in the main package first, carrying the repeat count of the group,
// then its models in the other packages.
void CPattern::layScreen(OverlayBuild& b, unsigned short s) {
  unsigned short shades = 0;
  VEYRA_CHECK(b.screens->GetNrOfShades(s, &shades), b.screens.Get());
  checkedCount(shades, kMaxShades);
  _ECMYKProperty cmyk = CMYKProperty_None;
  VEYRA_CHECK(b.screens->GetCMYKProperty(s, &cmyk), b.screens.Get());
  IBaseColor* const color = b.colorOf(s);
  // Collected before anything is laid, because the main package's entry comes first and must
  // already carry the size of the whole group.
  std::vector<_structOverlayCalc> others;
  // Starts at position 1; package 0 is handled on its own below.
  for (unsigned short position = 1; position < b.packages; ++position) {
    const unsigned short p = b.packageAt(position);
    short pos = -1;
    VEYRA_CHECK(b.screens->GetImageModelPosition(s, p, &pos), b.screens.Get());
    const _ModelProperties* m = b.model(p, pos);
    if (!m || !b.visible(s, p) || !shown(*m)) continue;
    // Repeat 0 marks a follower within a group.
    others.push_back(
        layer(p, static_cast<unsigned short>(pos), color, m->usPixmapType, s, shades, scaled(m->usOpacity), 0, cmyk));
  }
  short pos0 = -1;
  VEYRA_CHECK(b.screens->GetImageModelPosition(s, 0, &pos0), b.screens.Get());
  const _ModelProperties* m0 = b.model(0, pos0);
  const bool shown0 = b.visible(s, 0);
  // Reads m0 without a test, so it may only be called where m0 is known not to be null.
  auto own = [&](unsigned short repeat) {
    return layer(0, static_cast<unsigned short>(pos0), color, m0->usPixmapType, s, shades, scaled(m0->usOpacity),
                 repeat, cmyk);
  };
  if (m0 && shown0 && shown(*m0)) {
    // With the main package and two others shown, the repeats are 3, 0, 0.
    b.out.entries.push_back(own(static_cast<unsigned short>(1 + others.size())));
    ++b.out.screen;
    b.out.entries.insert(b.out.entries.end(), others.begin(), others.end());
    b.out.screen += static_cast<int>(others.size());
    return;
  }
  // Without the main package the first of the others takes over the count: two of them get 2, 0.
  if (!others.empty()) others.front().usRepeat = static_cast<unsigned short>(others.size());
  b.out.entries.insert(b.out.entries.end(), others.begin(), others.end());
  b.out.screen += static_cast<int>(others.size());
  char protect0 = 0, protectS = 0;
  // A main package model that is toggled off is still laid when protected screens are active and
  // either screen 0 or this screen shows its protection. A forced build never gets here, since
  // visible is then always true.
  if (m0 && !shown0 && protectedScreensActive_) {
    VEYRA_CHECK(b.screens->GetShowProtect(0, &protect0), b.screens.Get());
    VEYRA_CHECK(b.screens->GetShowProtect(s, &protectS), b.screens.Get());
    if (protect0 || protectS) {
      // Here 0xFFFF is not a run length. Being other than 0, it also keeps the entry from being
      // taken for a follower in addMarks.
      b.out.entries.push_back(own(0xFFFF));
      ++b.out.screen;
    }
  }
}

// The quick mask of the main package.
void CPattern::layQuickMask(OverlayBuild& b) {
  ComPtr<IImageModelContainer> main;
  VEYRA_CHECK(GetImageModelContainer(0, main.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IImageModel> quick;
  short quickPos = -1;
  if (main) VEYRA_CHECK(main->GetQuickMask(quick.ReleaseAndGetAddressOf(), &quickPos), main.Get());
  // Without a quick mask, or without the mask information that gives its number and status, the
  // structure simply has no mask group.
  if (!quick || quickPos < 0 || !b.maskHeader || !b.masks) return;
  short maskNr = -1;
  VEYRA_CHECK(b.maskHeader->GetMaskNrFromPosition(static_cast<unsigned short>(quickPos), 0, &maskNr),
              b.maskHeader.Get());
  _ESelectStatus st = SelectStatus_Off;
  if (maskNr >= 0)
    VEYRA_CHECK(b.masks->GetToggleStatusForMask(static_cast<unsigned short>(maskNr), &st), b.masks.Get());
  const _ModelProperties* m = b.model(0, quickPos);
  if (m && maskNr >= 0 && (b.force || st == SelectStatus_On)) {
    // The screen field carries the mask number. Halftone mode 256 keeps the entry from passing as
    // a picture, which 0 would do.
    b.out.entries.push_back(layer(0, static_cast<unsigned short>(quickPos), nullptr, m->usPixmapType,
                                  static_cast<unsigned short>(maskNr), 256, scaled(m->usOpacity), 1));
    ++b.out.mask;
  }
}

// The alpha masks of the packages that are in the structure.
void CPattern::layAlphaMasks(OverlayBuild& b) {
  OverlayLayers& out = b.out;
  // Taken after the quick mask has been laid, so the search for alpha masks starts behind it and
  // cannot hit its mask number.
  const std::size_t firstAlpha = out.entries.size();
  const std::size_t layered = static_cast<std::size_t>(out.screen + out.picture);
  if (b.maskHeader && b.masks) {
    unsigned short ordinary = 0, alpha = 0;
    VEYRA_CHECK(b.maskHeader->GetNrOfMasks(&ordinary, &alpha), b.maskHeader.Get());
    const std::size_t total = checkedCount(static_cast<std::size_t>(ordinary) + alpha, kMaxMasks);
    // Ordinary and alpha masks share one numbering, so all are asked; a mask with a negative
    // package number is skipped.
    for (unsigned short mask = 0; mask < total; ++mask) {
      short p = -1;
      VEYRA_CHECK(b.masks->GetPackageNrForAlphaMask(mask, &p), b.masks.Get());
      if (p < 0 || p >= b.packages) continue;
      const auto pkg = static_cast<unsigned short>(p);
      // When alphaMasksInOverlay_ is set, a package need not have a layer. Otherwise one must be
      // found; package 0 always has one, because the background is laid under that number.
      bool present = alphaMasksInOverlay_ != 0;
      for (std::size_t i = 0; i < layered && !present; ++i) present = out.entries[i].usPackageNr == pkg;
      if (!present) continue;
      short pos = -1;
      VEYRA_CHECK(b.masks->GetImageModelPosition(mask, &pos), b.masks.Get());
      const _ModelProperties* m = b.model(pkg, pos);
      if (!m || m->boTemporary) continue;
      // The mask number goes into the screen field, where linkAlphaMasks looks for it. No group
      // count is raised.
      out.entries.push_back(
          layer(pkg, static_cast<unsigned short>(pos), nullptr, m->usPixmapType, mask, 0, scaled(m->usOpacity), 1));
    }
  }
  linkAlphaMasks(out, firstAlpha);
}

// Each layer of the screen and picture groups points at the alpha mask entry of its package.
void CPattern::linkAlphaMasks(OverlayLayers& layers, std::size_t firstAlpha) {
  ComPtr<IMaskInfoHeader> maskHeader;
  VEYRA_CHECK(GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  // With 4 screen entries, 1 picture and 1 quick mask, the layers are 0 to 4 and firstAlpha is 6.
  // If a package's alpha mask has number 3 and sits at index 7, its layers get 7. Since these are
  // positions in the list, dropping or moving entries makes them stale and the linking has to be
  // repeated.
  const std::size_t layered = static_cast<std::size_t>(layers.screen + layers.picture);
  for (std::size_t i = 0; i < layered && i < layers.entries.size(); ++i) {
    _structOverlayCalc& e = layers.entries[i];
    e.shAlphaMask = -1;
    if (!maskHeader || firstAlpha >= layers.entries.size()) continue;
    short alpha = -1;
    VEYRA_CHECK(maskHeader->GetAlphaMaskNrForPackage(e.usPackageNr, &alpha), maskHeader.Get());
    if (alpha < 0) continue;
    for (std::size_t j = firstAlpha; j < layers.entries.size(); ++j)
      if (layers.entries[j].usScreenNr == static_cast<unsigned short>(alpha)) e.shAlphaMask = static_cast<short>(j);
  }
}

}  // namespace veyra::pattern
