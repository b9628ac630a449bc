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
  e.shAlphaMask = -1;
  e.eCMYKProperty = cmyk;
  return e;
}

unsigned short scaled(unsigned int percent) { return static_cast<unsigned short>(percent * 255 / 100); }

bool shown(const _ModelProperties& m) { return m.boNonDeleted && m.boLoaded && m.usOpacity != 0; }

}  // namespace

CPattern::OverlayLayers CPattern::buildOverlay(unsigned short colorway, bool force) {
  OverlayLayers out;
  if (!colorInfo_ || !header_) VEYRA_THROW(CVeyraException::Unexpected);
  const ComPtr<IColorwayHeader> cwHeader = colorwayHeader(colorway);
  ComPtr<IColorwayColor> cw;
  VEYRA_CHECK(queryInterface(cwHeader.Get(), &cw), cwHeader.Get());
  const std::vector<unsigned short> sequence = printSequence(cwHeader.Get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IMaskInfoHeader> maskHeader;
  VEYRA_CHECK(GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!screens || sequence.empty()) return out;
  unsigned short packages = 0;
  VEYRA_CHECK(header_->GetNrOfPackages(&packages), header_.get());
  checkedCount(packages, kMaxPackages);
  char blotch = 0;
  VEYRA_CHECK(cwHeader->GetBlotch(&blotch), cwHeader.Get());

  std::map<unsigned short, std::vector<_ModelProperties>> propsOf;
  auto props = [&](unsigned short package) -> const std::vector<_ModelProperties>& {
    auto it = propsOf.find(package);
    if (it == propsOf.end()) it = propsOf.emplace(package, modelProperties(package)).first;
    return it->second;
  };
  auto model = [&](unsigned short package, short pos) -> const _ModelProperties* {
    const auto& p = props(package);
    return pos >= 0 && static_cast<std::size_t>(pos) < p.size() ? &p[static_cast<std::size_t>(pos)] : nullptr;
  };
  auto colorOf = [&](unsigned short screen) {
    ComPtr<IBaseColor> c;
    VEYRA_CHECK(cw->GetColor(screen, c.ReleaseAndGetAddressOf()), cw.Get());
    out.colors.push_back(c);
    return c.Get();
  };
  auto packageAt = [&](unsigned short position) {
    unsigned short p = 0;
    VEYRA_CHECK(header_->GetPackageFromPosition(position, &p), header_.get());
    return p;
  };
  auto visible = [&](unsigned short screen, unsigned short package) {
    _ESelectStatus st = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(cw->GetToggleStatusForScreen(screen, package, &st, &found), cw.Get());
    return force || (found && st == SelectStatus_On);
  };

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
      out.entries.push_back(layer(0, 0xFFFF, colorOf(0), 0, s, 2, bkgOpacity == 0xFFFF ? 255 : scaled(bkgOpacity), 1));
      ++out.screen;
      if (blendOpacity_ != 10) {
        for (unsigned short position = 0; position < packages; ++position) {
          const unsigned short p = packageAt(position);
          _ESelectStatus st = SelectStatus_Off;
          char found = 0;
          VEYRA_CHECK(colorInfo_->GetToggleStatusForPicture(p, &st, &found), colorInfo_.Get());
          if (!force && st != SelectStatus_On) continue;
          const auto& models = props(p);
          for (std::size_t i = 0; i < models.size(); ++i) {
            const _ModelProperties& m = models[i];
            if (m.usModelType != ModelType_Picture || m.boTemporary || !shown(m)) continue;
            out.entries.push_back(
                layer(p, static_cast<unsigned short>(i), nullptr, m.usPixmapType, 0, 0, scaled(m.usOpacity), 1));
            ++out.picture;
          }
        }
      }
      if (blendOpacity_ == 0) break;
    } else if (k + 1 == sequence.size()) {
      // The last position is the blotch's; it is laid on only when the colorway has one.
      if (!blotch) continue;
      out.entries.push_back(layer(0, 0xFFFE, colorOf(s), 0, s, 2, 255, 1));
      ++out.screen;
    } else {
      unsigned short shades = 0;
      VEYRA_CHECK(screens->GetNrOfShades(s, &shades), screens.Get());
      checkedCount(shades, kMaxShades);
      _ECMYKProperty cmyk = CMYKProperty_None;
      VEYRA_CHECK(screens->GetCMYKProperty(s, &cmyk), screens.Get());
      IBaseColor* const color = colorOf(s);
      std::vector<_structOverlayCalc> others;
      for (unsigned short position = 1; position < packages; ++position) {
        const unsigned short p = packageAt(position);
        short pos = -1;
        VEYRA_CHECK(screens->GetImageModelPosition(s, p, &pos), screens.Get());
        const _ModelProperties* m = model(p, pos);
        if (!m || !visible(s, p) || !shown(*m)) continue;
        others.push_back(layer(p, static_cast<unsigned short>(pos), color, m->usPixmapType, s, shades,
                               scaled(m->usOpacity), 0, cmyk));
      }
      short pos0 = -1;
      VEYRA_CHECK(screens->GetImageModelPosition(s, 0, &pos0), screens.Get());
      const _ModelProperties* m0 = model(0, pos0);
      const bool shown0 = visible(s, 0);
      auto own = [&](unsigned short repeat) {
        return layer(0, static_cast<unsigned short>(pos0), color, m0->usPixmapType, s, shades, scaled(m0->usOpacity),
                     repeat, cmyk);
      };
      if (m0 && shown0 && shown(*m0)) {
        out.entries.push_back(own(static_cast<unsigned short>(1 + others.size())));
        ++out.screen;
        out.entries.insert(out.entries.end(), others.begin(), others.end());
        out.screen += static_cast<int>(others.size());
      } else {
        if (!others.empty()) others.front().usRepeat = static_cast<unsigned short>(others.size());
        out.entries.insert(out.entries.end(), others.begin(), others.end());
        out.screen += static_cast<int>(others.size());
        char protect0 = 0, protectS = 0;
        if (m0 && !shown0 && protectedScreensActive_) {
          VEYRA_CHECK(screens->GetShowProtect(0, &protect0), screens.Get());
          VEYRA_CHECK(screens->GetShowProtect(s, &protectS), screens.Get());
          if (protect0 || protectS) {
            out.entries.push_back(own(0xFFFF));
            ++out.screen;
          }
        }
      }
    }
  }

  // The quick mask of the main package.
  ComPtr<IImageModelContainer> main;
  VEYRA_CHECK(GetImageModelContainer(0, main.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IImageModel> quick;
  short quickPos = -1;
  if (main) VEYRA_CHECK(main->GetQuickMask(quick.ReleaseAndGetAddressOf(), &quickPos), main.Get());
  if (quick && quickPos >= 0 && maskHeader && masks) {
    short maskNr = -1;
    VEYRA_CHECK(maskHeader->GetMaskNrFromPosition(static_cast<unsigned short>(quickPos), 0, &maskNr), maskHeader.Get());
    _ESelectStatus st = SelectStatus_Off;
    if (maskNr >= 0) VEYRA_CHECK(masks->GetToggleStatusForMask(static_cast<unsigned short>(maskNr), &st), masks.Get());
    const _ModelProperties* m = model(0, quickPos);
    if (m && maskNr >= 0 && (force || st == SelectStatus_On)) {
      out.entries.push_back(layer(0, static_cast<unsigned short>(quickPos), nullptr, m->usPixmapType,
                                  static_cast<unsigned short>(maskNr), 256, scaled(m->usOpacity), 1));
      ++out.mask;
    }
  }

  // The alpha masks of the packages that are in the structure.
  const std::size_t firstAlpha = out.entries.size();
  const std::size_t layered = static_cast<std::size_t>(out.screen + out.picture);
  if (maskHeader && masks) {
    unsigned short ordinary = 0, alpha = 0;
    VEYRA_CHECK(maskHeader->GetNrOfMasks(&ordinary, &alpha), maskHeader.Get());
    const std::size_t total = checkedCount(static_cast<std::size_t>(ordinary) + alpha, kMaxMasks);
    for (unsigned short mask = 0; mask < total; ++mask) {
      short p = -1;
      VEYRA_CHECK(masks->GetPackageNrForAlphaMask(mask, &p), masks.Get());
      if (p < 0 || p >= packages) continue;
      const auto pkg = static_cast<unsigned short>(p);
      bool present = alphaMasksInOverlay_ != 0;
      for (std::size_t i = 0; i < layered && !present; ++i) present = out.entries[i].usPackageNr == pkg;
      if (!present) continue;
      short pos = -1;
      VEYRA_CHECK(masks->GetImageModelPosition(mask, &pos), masks.Get());
      const _ModelProperties* m = model(pkg, pos);
      if (!m || m->boTemporary) continue;
      out.entries.push_back(
          layer(pkg, static_cast<unsigned short>(pos), nullptr, m->usPixmapType, mask, 0, scaled(m->usOpacity), 1));
    }
  }
  linkAlphaMasks(out, firstAlpha);
  return out;
}

// Each layer of the screen and picture groups points at the alpha mask entry of its package.
void CPattern::linkAlphaMasks(OverlayLayers& layers, std::size_t firstAlpha) {
  ComPtr<IMaskInfoHeader> maskHeader;
  VEYRA_CHECK(GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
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
