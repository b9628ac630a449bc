#include "pdf_colour.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "funclib/colour_conversion/colour_space.h"

namespace veyra::import::pdf {
namespace {

// Through the display transforms, as the proxy turns XYZ back into the picture's RGB.
void rgbToXyz(const GfxRGB& rgb, float xyz[3]) {
  const float in[3] = {static_cast<float>(255 * colToDbl(rgb.r)), static_cast<float>(255 * colToDbl(rgb.g)),
                       static_cast<float>(255 * colToDbl(rgb.b))};
  RGBToXYZ(in, xyz);
}

// poppler holds colour components in 16.16 fixed point, truncated: 0.4 comes back as
// 0.39999, which the design's 255 steps would take as 101, not 102. Four decimals give back
// every value a file writes with up to four.
float componentOf(GfxColorComp c) { return static_cast<float>(std::round(colToDbl(c) * 10000.0) / 10000.0); }

void asGray(GfxColorSpace* cs, const GfxColor* c, PdfColour& out) {
  GfxGray g;
  cs->getGray(c, &g);
  out.space = PDFColorSpace_DeviceGray;
  out.values[0] = componentOf(g);
}
void asRgb(GfxColorSpace* cs, const GfxColor* c, PdfColour& out) {
  GfxRGB rgb;
  cs->getRGB(c, &rgb);
  out.space = PDFColorSpace_DeviceRGB;
  out.values[0] = componentOf(rgb.r);
  out.values[1] = componentOf(rgb.g);
  out.values[2] = componentOf(rgb.b);
}
void asCmyk(GfxColorSpace* cs, const GfxColor* c, PdfColour& out) {
  GfxCMYK k;
  cs->getCMYK(c, &k);
  out.space = PDFColorSpace_DeviceCMYK;
  out.values[0] = componentOf(k.c);
  out.values[1] = componentOf(k.m);
  out.values[2] = componentOf(k.y);
  out.values[3] = componentOf(k.k);
}
// By the number of components of the space the colour is defined in.
void asDevice(GfxColorSpace* cs, int components, const GfxColor* c, PdfColour& out) {
  if (components == 1) return asGray(cs, c, out);
  if (components == 4) return asCmyk(cs, c, out);
  asRgb(cs, c, out);
}

// The colourant's colours at kTintSamples tints, the others at 0; the last is the full tint the
// screen takes as its colour.
std::vector<float> tintCurveOf(GfxColorSpace* cs, int colourant) {
  std::vector<float> xyz(3 * std::size_t(kTintSamples));
  for (int k = 0; k < kTintSamples; ++k) {
    GfxColor tint{};
    tint.c[colourant] = dblToCol(double(k) / (kTintSamples - 1));
    GfxRGB rgb;
    cs->getRGB(&tint, &rgb);
    rgbToXyz(rgb, xyz.data() + 3 * k);
  }
  return xyz;
}

void addTintCurve(GfxColorSpace* cs, int colourant, const QString& name, PdfTintCurves& tints) {
  if (tints.find(name) == tints.end()) tints.emplace(name, tintCurveOf(cs, colourant));
}

void separationOf(GfxSeparationColorSpace* cs, const GfxColor* c, PdfColour& out, PdfTintCurves& tints) {
  const std::string& name = cs->getName()->toStr();
  if (name == "All") {  // the registration colour: every colourant at this tint
    out.space = PDFColorSpace_DeviceGray;
    out.values[0] = 1.0f - componentOf(c->c[0]);
    return;
  }
  out.space = PDFColorSpace_Separation;
  out.values[0] = componentOf(c->c[0]);
  out.separation = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  GfxColor full;
  full.c[0] = dblToCol(1.0);
  GfxRGB rgb;
  cs->getRGB(&full, &rgb);
  rgbToXyz(rgb, out.xyz);
  addTintCurve(cs, 0, out.separation, tints);
}

// Each colourant of a DeviceN alone at full tint, through the space's tint transform.
void spotColour(GfxDeviceNColorSpace* cs, int colourant, float xyz[3]) {
  GfxColor alone{};
  alone.c[colourant] = dblToCol(1.0);
  GfxRGB rgb;
  cs->getRGB(&alone, &rgb);
  rgbToXyz(rgb, xyz);
}

int processPlate(const std::string& name) {
  static const char* const kPlates[4] = {"Cyan", "Magenta", "Yellow", "Black"};
  for (int i = 0; i < 4; ++i)
    if (name == kPlates[i]) return i;
  return -1;
}

// The process colourants named go to the process screens (the ones not named at 0, as the
// colour paints them out); every other colourant is a spot of its own, "None" paints nothing.
// False when nothing is painted.
bool deviceNOf(GfxDeviceNColorSpace* cs, const GfxColor* c, PdfColour& out, PdfTintCurves& tints) {
  bool process = false;
  for (int i = 0; i < cs->getNComps() && i < gfxColorMaxComps; ++i) {
    const std::string& name = cs->getColorantName(i);
    const int plate = processPlate(name);
    if (plate >= 0) {
      out.values[plate] = componentOf(c->c[i]);
      process = true;
    } else if (name != "None") {
      PdfSpot spot;
      spot.name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
      spot.value = componentOf(c->c[i]);
      spotColour(cs, i, spot.xyz);
      addTintCurve(cs, i, spot.name, tints);
      out.spots.push_back(spot);
    }
  }
  if (process) {
    out.space = PDFColorSpace_DeviceCMYK;
    return true;
  }
  if (out.spots.empty()) return false;
  out.space = PDFColorSpace_Separation;
  out.separation = out.spots.front().name;
  out.values[0] = out.spots.front().value;
  std::copy(out.spots.front().xyz, out.spots.front().xyz + 3, out.xyz);
  out.spots.erase(out.spots.begin());
  return true;
}

}  // namespace

PdfColour separationColour(const PdfSpot& spot) {
  PdfColour out;
  out.space = PDFColorSpace_Separation;
  out.separation = spot.name;
  out.values[0] = spot.value;
  std::copy(spot.xyz, spot.xyz + 3, out.xyz);
  return out;
}

bool colourOf(GfxColorSpace* cs, const GfxColor* c, PdfColour& out, PdfSkipped& skipped, PdfTintCurves& tints) {
  out = PdfColour{};
  if (!cs) return true;
  switch (cs->getMode()) {
    case csDeviceGray:
      out.space = PDFColorSpace_DeviceGray;
      out.values[0] = componentOf(c->c[0]);
      break;
    case csDeviceRGB:
      out.space = PDFColorSpace_DeviceRGB;
      for (int i = 0; i < 3; ++i) out.values[i] = componentOf(c->c[i]);
      break;
    case csDeviceCMYK:
      out.space = PDFColorSpace_DeviceCMYK;
      for (int i = 0; i < 4; ++i) out.values[i] = componentOf(c->c[i]);
      break;
    case csSeparation: {
      auto* sep = static_cast<GfxSeparationColorSpace*>(cs);
      if (sep->getName()->toStr() == "None") return false;
      separationOf(sep, c, out, tints);
      break;
    }
    case csIndexed: asDevice(cs, static_cast<GfxIndexedColorSpace*>(cs)->getBase()->getNComps(), c, out); break;
    case csPattern: ++skipped.patternPaints; break;  // stays unknown: the design takes no colour
    case csDeviceN: return deviceNOf(static_cast<GfxDeviceNColorSpace*>(cs), c, out, tints);
    default: asDevice(cs, cs->getNComps(), c, out); break;  // calibrated, Lab, ICC-based
  }
  return true;
}

}  // namespace veyra::import::pdf
