/*
 * Keeps the values of one output parameter set within their rules and moves them to and from tag
 * bodies. Setters and applyDefaults change v_, limited by the kind's rules and the size of the
 * graph. The 64 bit length flag in the main ID selects the form: saveRaster and saveExtended write
 * the current one and loadCurrent reads it, while saveLegacyTail and loadLegacy handle the other,
 * all of them through saveFixed or loadFixed. Fields are stored without names, so each save, its
 * load and the byte counts must change together, in order and in width.
 */
#include "output_param_record.h"

#include <algorithm>
#include <cmath>

#include "document/designdata/error_numbers.h"
#include "document/designdata/output/output_param_codes_p.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

namespace {

// Characters in each production text; these have no stored count, so a reader must use the same
// number.
constexpr unsigned kFixedText = 32;

bool validShades(int n) { return n == 2 || n == 256 || n == 4096; }

// Straight line from 0 to 4095: size 2 gives 0 and 4095, and entry 128 of 256 gives 2055. A size
// of 1 would divide by zero, so callers check the size first.
std::vector<std::uint16_t> ramp(int size) {
  std::vector<std::uint16_t> g(static_cast<std::size_t>(size));
  for (int d = 0; d < size; ++d) g[std::size_t(d)] = std::uint16_t(std::int64_t(d) * 4095 / (size - 1));
  return g;
}

// The count is in UTF-16 units of two bytes, which loadText and currentBytes both reckon with.
void saveText(CBinFileArchiver* a, const QString& s) {
  a->SaveValue(std::uint32_t(s.size()));
  a->SaveBSTRAsUNICODE(s, UINT(s.size()));
}

// A text of a stored count: the count must fit the body that is left.
void loadText(CBinFileArchiver* a, QString* s, std::uint64_t bodyEnd) {
  std::uint32_t n = 0;
  a->LoadValue(n);
  // Tested before the text is read, and in 64 bits, because doubling a large 32 bit count would
  // wrap to a small number and pass.
  if (a->GetPosition() + 2 * std::uint64_t(n) > bodyEnd) VEYRA_THROW(err::CountBeyondRecord);
  a->LoadString_U_AsBSTR(s, n);
}

// T selects how many bytes are read, so it must be the type the value was saved as; enums are
// stored as 32 bit numbers.
template <class T>
T loaded(CBinFileArchiver* a) {
  T v{};
  a->LoadValue(v);
  return v;
}

}  // namespace

// Returns the table entry itself, whose address the record keeps in rules_ for as long as it
// lives.
const OutputKindRules& rulesOf(OutputKind kind) {
  for (const OutputKindRules& r : kOutputKinds)
    if (r.kind == kind) return r;
  VEYRA_THROW(err::OutputParamKind);
}

// rulesOf runs for the base class first, so an unknown kind throws before a member is built.
COutputParamRecord::COutputParamRecord(OutputKind kind, unsigned short screen, unsigned short shades,
                                       const DesignGeometry& design, std::function<unsigned short()> shadesOfScreen)
    : CTagFileObject(kMainID, rulesOf(kind).subID, kVersion),
      rules_(&rulesOf(kind)),
      screen_(screen),
      shadesOfScreen_(std::move(shadesOfScreen)) {
  // Must come before ramp, which divides by the count less one.
  if (!validShades(shades)) VEYRA_THROW(err::ShadesNotValid);
  v_.graph = ramp(shades);
  v_.repeatWidth = design.widthmm;
  v_.repeatHeight = design.heightmm;
  v_.drop = design.dropmm;
  v_.dropKind = design.dropKind;
  v_.hres = design.resX;
  v_.vres = design.resY;
}

// Takes settings and design geometry over the present values but leaves the graph and the
// resolutions alone. The order counts: focus and time are worked out from resolution, width, speed
// and circumference, which must be final by then.
void COutputParamRecord::applyDefaults(const OutputSettings& s, const DesignGeometry& design) {
  const OutputKindRules& r = *rules_;
  v_.rasterAngle = s.rasterAngle;
  v_.rasterSize = s.rasterSize;
  v_.rasterMode = s.rasterMode;
  v_.rasterCorrection = s.rasterCorrection;
  v_.rasterLevel = codes::levelFromCode(s.rasterLevelCode, v_.graph.size());
  v_.circumference = s.circumference;
  v_.speed = s.speed;
  v_.power = s.power;
  v_.width = s.width;
  v_.screenType = s.screenType;
  v_.mesh = s.mesh;
  v_.formFactor = kOutputCommon.formFactor;
  v_.outputMode = r.defaultOutputMode;
  v_.start = 0;
  v_.pulseLength = 0;
  double seconds = 0;
  // These kinds put out exactly one repeat, so its size replaces the width taken from the
  // settings. The others count repeats around the circumference: 640 with a design height of 100
  // is 6.4, which rounds to 6.
  if (r.outputSizeIsRepeat) {
    v_.repeatsInCircumference = kOutputCommon.repeatsInCircumference;
    v_.repeatWidth = design.widthmm;
    v_.repeatHeight = design.heightmm;
    v_.drop = design.dropmm;
    v_.width = v_.repeatWidth;
    v_.height = v_.repeatHeight;
  } else {
    // A design without height has no repeat count; the set is then incomplete.
    v_.repeatsInCircumference =
        design.heightmm > 0 ? std::uint32_t(std::trunc(v_.circumference / design.heightmm + 0.5)) : 0;
  }
  // A resolution of 100 gives 12.5, which setFocus then limits to the range of the kind.
  setFocus(1000.0 / v_.hres * 1.25);
  // Without a speed nothing can be estimated: the least time stands.
  if (r.outputSizeIsRepeat) {
    // Width 1000 at resolution 10 and speed 20 is 10000.5 / 20, truncated to 500.
    const double e = v_.speed > 0 ? std::trunc((v_.width * v_.hres + 0.5) / v_.speed) : 0;
    seconds = std::max<double>(e, kOutputCommon.minTime);
    // Divides by 60 and rounds, so 500 is stored as 8. The other branch stores its time undivided.
    v_.time = std::uint32_t(std::trunc(seconds * 0.016666666666666666 + 0.5));
    v_.printMedium = r.defaultPrintMedium;
  } else {
    // Circumference 500 at speed 5 is 0.1 for each line; with width 1000 and resolution 10 that
    // makes 1000.
    const double t = v_.speed > 0 ? std::trunc(v_.circumference / (v_.speed * 1000) * (v_.width * v_.hres + 0.5)) : 0;
    v_.time = std::uint32_t(std::max<double>(t, kOutputCommon.minTime));
  }
  // The values have just been replaced, so an earlier approval no longer holds.
  v_.outputable = 0;
}

// Only ever clears the flag and reports nothing, so a caller has to read outputable afterwards.
// Comparisons with a NaN are false, so such a value clears it too.
void COutputParamRecord::checkIfOutputable() {
  const OutputParamValues& v = v_;
  bool ok = v.repeatsInCircumference >= 1 && v.repeatsInCircumference <= rules_->maxRepeatsInCircumference &&
            v.circumference > 0 && v.repeatWidth > 0 && v.repeatHeight > 0 && v.hres > 0 && v.vres > 0 && v.width > 0 &&
            v.drop >= 0 && v.start >= 0 && v.focus >= 0 && v.speed >= 0 && v.power >= 0;
  // Where the output is the repeat, its own height must be set; otherwise at least one whole
  // repeat must fit the circumference.
  if (rules_->outputSizeIsRepeat)
    ok = ok && v.height > 0;
  else
    ok = ok && v.repeatHeight <= v.circumference;
  if (!ok) v_.outputable = 0;
}

// Angle, size and mode are taken as given. The level is capped for the present graph only, so a
// later change of graph size can leave it above the new limit until saveRaster caps it again.
void COutputParamRecord::setRasterParameter(double angle, double size, _ERasterMode mode, _ERasterCorr corr,
                                            double level) {
  v_.rasterAngle = angle;
  v_.rasterSize = size;
  v_.rasterMode = mode;
  v_.rasterCorrection = corr;
  v_.rasterLevel = std::clamp(level, 0.0, levelLimit(v_.graph.size()));
}

// Sizes below 2 and other sizes that are not allowed, such as 100, give different errors.
void COutputParamRecord::setDefaultRasterGraph(int size) {
  if (size < 2) VEYRA_THROW(err::IndexOutOfRange);
  if (!validShades(size)) VEYRA_THROW(err::ShadesNotValid);
  v_.graph = ramp(size);
}

// Fits count values to s shades. The result is built aside and moved in at the end, so a refused
// call leaves the old graph untouched.
void COutputParamRecord::setRasterGraph(int count, const unsigned short* values, int s) {
  if (count <= 0) VEYRA_THROW(err::IndexOutOfRange);
  VEYRA_REQUIRE_IN(values);
  // An unusual count passes only if it equals s, since then nothing has to be converted.
  if (!validShades(count) && count != s) VEYRA_THROW(err::ShadesNotValid);
  std::vector<std::uint16_t> g(std::size_t(s), 0);
  if (count == s) {
    std::copy(values, values + count, g.begin());
  } else if (s == 2) {
    g[0] = values[0];
    // With two shades only the full tone matters, so the last value is taken.
    g[1] = values[count - 1];
  } else if (count == 2) {
    // Draws a line from 0 to the second value: 4000 over 256 shades gives 800 at shade 51.
    for (int d = 0; d < s; ++d) g[std::size_t(d)] = std::uint16_t(std::int64_t(values[1]) * d / (s - 1));
  } else if (s == 256 && count == 4096) {
    // Takes each sixteenth value, so shade 255 comes from values[4080].
    for (int d = 0; d < s; ++d) g[std::size_t(d)] = values[16 * d];
  } else if (s == 4096 && count == 256) {
    // Repeats each value 16 times: shades 0 to 15 take values[0] and 4080 to 4095 take
    // values[255].
    for (int d = 0; d < s; ++d) g[std::size_t(d)] = values[d / 16];
  } else {
    VEYRA_THROW(err::ShadesNotValid);
  }
  // Shade 0 is held at 0 whatever the caller passed; saving and loading keep the same rule.
  g[0] = 0;
  v_.graph = std::move(g);
}

// The inner max keeps the upper limit from falling below 0, because std::clamp is undefined with
// its limits crossed. A later change of the repeat width does not limit the start again.
void COutputParamRecord::setStart(double v) { v_.start = std::clamp(v, 0.0, std::max(0.0, v_.repeatWidth)); }
void COutputParamRecord::setFocus(double v) { v_.focus = std::clamp(v, rules_->focusMin, rules_->focusMax); }

// Depends on the print medium already set: a thickness given before the change to SleeveOnPlate is
// stored as 0. Call setPrintMedium first.
void COutputParamRecord::setMediumType(const QString& medium, double thickness) {
  v_.medium = medium;
  v_.thickness = v_.printMedium == PrintMedium_SleeveOnPlate ? thickness : 0;
  if (v_.printMedium == PrintMedium_Screen) v_.medium = QString();
}

// What does not suit the new medium is dropped at once, and switching back does not restore it.
void COutputParamRecord::setPrintMedium(_EPrintMedium m) {
  v_.printMedium = m;
  if (m != PrintMedium_SleeveOnPlate) v_.thickness = 0;
  if (m == PrintMedium_Screen) v_.medium = QString();
}

void COutputParamRecord::setPulseLength(double v) {
  if (!rules_->answersPulseLength) VEYRA_THROW(err::OutputParamKind);
  v_.pulseLength = v;
}

double COutputParamRecord::pulseLength() const {
  if (!rules_->answersPulseLength) VEYRA_THROW(err::OutputParamKind);
  return v_.pulseLength;
}

// --- stored forms ---

std::uint64_t COutputParamRecord::bytes300() const {
  // The 36 bytes are the fields saveRaster writes besides the fixed part, the graph and the spline
  // values: the codes and counts take 26, camOpenArea and reserved the rest.
  return rules_->fixedBytes + 36 + 2 * v_.graph.size() + 2 * v_.splinePoints.size();
}

// Follows saveExtended: 8 is the form factor and a text count, 12 the two dot sizes and the next
// count. The 196 covers engraving mode to engraving depth, 128 of it the two production texts;
// without the 16 bytes of start positions it is 180.
std::uint64_t COutputParamRecord::currentBytes() const {
  const std::uint64_t tail =
      (rules_->startPositionsInFixedPart ? 180 : 196) + (rules_->circumferenceBehindBody ? 8 : 0);
  return bytes300() + 8 + 2 * std::uint64_t(v_.dotFile.size()) + 12 + 2 * std::uint64_t(v_.medium.size()) + tail;
}

// Also sets the tag's length, which loadCurrent later uses to find the end of the body.
std::uint64_t COutputParamRecord::GetSavedBytes() {
  SetLength((GetMainID() & kLength64Flag) ? currentBytes() : rules_->legacyBodyBytes);
  return GetLength();
}

// Leaves the tag's length as it is, unlike GetSavedBytes.
std::uint64_t COutputParamRecord::GetSavedBytes_3_00() { return bytes300(); }

void COutputParamRecord::saveFixed(CBinFileArchiver* a, bool legacy) {
  const OutputParamValues& v = v_;
  a->SaveValue(v.repeatWidth);
  a->SaveValue(v.repeatHeight);
  a->SaveValue(v.drop);
  // This branch must agree with startPositionsInFixedPart in the rules, because saveExtended
  // writes the start positions only where that says they are not in here.
  if (rules_->kind == OutputKind::Engrave) {
    a->SaveValue(v.repeatsInCircumference);
    a->SaveValue(v.hres);
    a->SaveValue(v.vres);
    a->SaveValue(v.width);
    a->SaveValue(v.circumference);
    a->SaveValue(v.start);
    a->SaveValue(std::uint32_t(v.outputMode));
    a->SaveValue(v.power);
    a->SaveValue(v.speed);
    a->SaveValue(v.focus);
    a->SaveValue(v.pulseLength);
  } else {
    a->SaveValue(v.hres);
    a->SaveValue(v.vres);
    a->SaveValue(v.width);
    a->SaveValue(v.height);
    a->SaveValue(v.start);
    // The only field the legacy flag changes; the Engrave branch writes its mode the same way in
    // both forms.
    a->SaveValue(legacy ? codes::legacyOutputModeCode(v.outputMode) : std::uint32_t(v.outputMode));
    a->SaveValue(v.startX);
    a->SaveValue(v.startY);
    a->SaveValue(v.power);
    a->SaveValue(v.speed);
    a->SaveValue(v.focus);
  }
  a->SaveValue(v.time);
  a->SaveValue(v.outputable);
  a->SaveValue(v.nrOfOutputs);
  a->SaveValue(v.rasterSize);
  a->SaveValue(v.rasterAngle);
}

// Mirrors saveFixed field by field. Kinds other than Engrave store no repeat count and no
// circumference here, so both keep the values they had.
void COutputParamRecord::loadFixed(CBinFileArchiver* a, bool legacy) {
  OutputParamValues& v = v_;
  a->LoadValue(v.repeatWidth);
  a->LoadValue(v.repeatHeight);
  a->LoadValue(v.drop);
  if (rules_->kind == OutputKind::Engrave) {
    a->LoadValue(v.repeatsInCircumference);
    a->LoadValue(v.hres);
    a->LoadValue(v.vres);
    a->LoadValue(v.width);
    a->LoadValue(v.circumference);
    a->LoadValue(v.start);
    v.outputMode = _EOutputMode(loaded<std::uint32_t>(a));
    a->LoadValue(v.power);
    a->LoadValue(v.speed);
    a->LoadValue(v.focus);
    a->LoadValue(v.pulseLength);
  } else {
    a->LoadValue(v.hres);
    a->LoadValue(v.vres);
    a->LoadValue(v.width);
    a->LoadValue(v.height);
    a->LoadValue(v.start);
    const std::uint32_t mode = loaded<std::uint32_t>(a);
    v.outputMode = legacy ? codes::outputModeFromLegacy(mode) : _EOutputMode(mode);
    a->LoadValue(v.startX);
    a->LoadValue(v.startY);
    a->LoadValue(v.power);
    a->LoadValue(v.speed);
    a->LoadValue(v.focus);
  }
  a->LoadValue(v.time);
  a->LoadValue(v.outputable);
  a->LoadValue(v.nrOfOutputs);
  a->LoadValue(v.rasterSize);
  a->LoadValue(v.rasterAngle);
}

// Saving changes the record: the level is capped for the present graph and shade 0 set to 0 before
// anything is written.
void COutputParamRecord::saveRaster(CBinFileArchiver* a) {
  OutputParamValues& v = v_;
  v.rasterLevel = std::clamp(v.rasterLevel, 0.0, levelLimit(v.graph.size()));
  v.graph[0] = 0;
  saveFixed(a, false);
  // A reduced code: mode 10 goes out as 5. The plain mode follows at the end of this part, and
  // loadCurrent prefers it for versions above 101.
  a->SaveValue(codes::rasterModeCode(v.rasterMode));
  a->SaveValue(codes::correctionCode(v.rasterCorrection));
  a->SaveValue(codes::levelCode(v.rasterLevel, v.graph.size()));
  a->SaveValue(std::uint16_t(v.graph.size()));
  a->SaveValueA(v.graph.data(), int(v.graph.size()));
  a->SaveValue(v.camOpenArea);
  a->SaveValue(v.reserved);
  a->SaveValue(std::uint32_t(v.graphMode));
  // Counts points, not values: 10 values are stored as 5.
  a->SaveValue(std::uint16_t(v.splinePoints.size() / 2));
  a->SaveValueA(v.splinePoints.data(), int(v.splinePoints.size()));
  a->SaveValue(std::uint32_t(v.rasterMode));
  a->SaveValue(std::uint32_t(v.rasterCorrection));
}

void COutputParamRecord::saveExtended(CBinFileArchiver* a) {
  const OutputParamValues& v = v_;
  a->SaveValue(v.formFactor);
  saveText(a, v.dotFile);
  a->SaveValue(v.minDot);
  a->SaveValue(v.maxDot);
  saveText(a, v.medium);
  a->SaveValue(std::uint32_t(v.engravingMode));
  a->SaveValue(v.thickness);
  a->SaveValue(std::uint32_t(v.printMedium));
  for (float f : v.flexo) a->SaveValue(f);
  if (!rules_->startPositionsInFixedPart) {
    a->SaveValue(v.startX);
    a->SaveValue(v.startY);
  }
  a->SaveBSTRAsUNICODE(v.productionName, kFixedText);
  a->SaveBSTRAsUNICODE(v.productionCustomer, kFixedText);
  a->SaveValue(v.mesh);
  a->SaveValue(std::uint32_t(v.screenType));
  a->SaveValue(v.engravingDepth);
  // Has to stay last, because loadCurrent tells by the bytes left whether it is there.
  if (rules_->circumferenceBehindBody) a->SaveValue(v.circumference);
}

void COutputParamRecord::saveLegacyTail(CBinFileArchiver* a) {
  OutputParamValues& v = v_;
  // The legacy code has one scale for all graph sizes, so the limit is a plain 100.
  v.rasterLevel = std::clamp(v.rasterLevel, 0.0, 100.0);
  saveFixed(a, true);
  a->SaveValue(codes::legacyRasterModeCode(v.rasterMode));
  a->SaveValue(codes::legacyCorrectionCode(v.rasterCorrection));
  a->SaveValue(codes::legacyLevelCode(v.rasterLevel));
  const std::vector<std::uint16_t> g = codes::legacyGraph(v.graph);
  a->SaveValueA(g.data(), int(g.size()));
  a->SaveValue(v.camOpenArea);
  a->SaveValue(v.legacyReserved[0]);
  a->SaveValue(v.legacyReserved[1]);
}

void COutputParamRecord::SaveAsTagObj(CBinFileArchiver* a) {
  if (!(GetMainID() & kLength64Flag)) return saveLegacyTail(a);
  saveRaster(a);
  saveExtended(a);
}

// Writes just the raster part, which is what bytes300 counts.
void COutputParamRecord::SaveAsTagObj_3_00(CBinFileArchiver* a) { saveRaster(a); }

void COutputParamRecord::LoadAsTagObj(CBinFileArchiver* a) {
  if (GetMainID() & kLength64Flag)
    loadCurrent(a);
  else
    loadLegacy(a);
  // Only after loading, because loadCurrent still needs the stored version. From here on the
  // record counts as one of the present version, whose blocks saving writes in full.
  SetVersion(kVersion);
}

// Blocks were added in version order, so each test opens one more: version 103 reads the form
// factor and dot file but not the dot sizes. Fields of blocks not read keep their values. Reading
// goes straight into v_, so an error midway leaves the record partly changed.
void COutputParamRecord::loadCurrent(CBinFileArchiver* a) {
  OutputParamValues& v = v_;
  // Must be taken before the first read, while the position is still at the start of the body.
  const std::uint64_t bodyEnd = a->GetPosition() + GetLength();
  const short version = GetVersion();
  loadFixed(a, false);
  v.rasterMode = _ERasterMode(loaded<std::uint32_t>(a));
  v.rasterCorrection = loaded<std::uint32_t>(a) > 1 ? RasterCorr_Raster : RasterCorr_None;
  const std::uint16_t level = loaded<std::uint16_t>(a);
  const std::uint16_t g = loaded<std::uint16_t>(a);
  // Checked before the graph is read, so a stored size that does not fit the screen's present
  // shades leaves the old graph in place.
  if (!validShades(g) || g != shadesOfScreen_()) VEYRA_THROW(err::GraphSizeMismatch);
  std::vector<std::uint16_t> graph(g);
  a->LoadValueA(graph.data(), g);
  graph[0] = 0;
  v.graph = std::move(graph);
  // Waits for the graph size, which decides the scale: code 127 is about 49.8 with 256 entries but
  // about 3.1 with 4096.
  v.rasterLevel = codes::levelFromCode(level, g);
  a->LoadValue(v.camOpenArea);
  a->LoadValue(v.reserved);
  if (version > 100) {
    v.graphMode = _ERasterGraphMode(loaded<std::uint32_t>(a));
    const std::uint16_t n = loaded<std::uint16_t>(a);
    // A point is two 16 bit values, so 4 bytes each.
    if (a->GetPosition() + 4 * std::uint64_t(n) > bodyEnd) VEYRA_THROW(err::CountBeyondRecord);
    if (n) {
      std::vector<std::uint16_t> points(2 * std::size_t(n));
      a->LoadValueA(points.data(), 2 * n);
      v.splinePoints = std::move(points);
    }
  }
  // Replaces the mode and correction read from the reduced codes above.
  if (version > 101) {
    v.rasterMode = _ERasterMode(loaded<std::uint32_t>(a));
    v.rasterCorrection = _ERasterCorr(loaded<std::uint32_t>(a));
  }
  if (version > 102) {
    a->LoadValue(v.formFactor);
    loadText(a, &v.dotFile, bodyEnd);
  }
  if (version > 103) {
    a->LoadValue(v.minDot);
    a->LoadValue(v.maxDot);
  }
  if (version > 104) {
    loadText(a, &v.medium, bodyEnd);
    v.engravingMode = _EEngravingMode(loaded<std::uint32_t>(a));
  }
  if (version > 105) a->LoadValue(v.thickness);
  if (version > 106) {
    v.printMedium = _EPrintMedium(loaded<std::uint32_t>(a));
    for (float& f : v.flexo) a->LoadValue(f);
    if (!rules_->startPositionsInFixedPart) {
      a->LoadValue(v.startX);
      a->LoadValue(v.startY);
    }
  }
  if (version > 107) {
    a->LoadString_U_AsBSTR(&v.productionName, kFixedText);
    a->LoadString_U_AsBSTR(&v.productionCustomer, kFixedText);
    a->LoadValue(v.mesh);
    v.screenType = _EScreenType(loaded<std::uint32_t>(a));
  }
  if (version > 108) a->LoadValue(v.engravingDepth);
  // Optional: read only if its 8 bytes still fit in the body, otherwise the present circumference
  // stays.
  if (rules_->circumferenceBehindBody && a->GetPosition() + sizeof v.circumference <= bodyEnd)
    a->LoadValue(v.circumference);
  // Brings values below 100 to a scale based on 100: 3.5 becomes 103.5. That is then stored, so
  // loading it again adds nothing.
  for (int i : {4, 5})
    if (v.flexo[i] < 100) v.flexo[i] += 100;
  // Same rule as in setPrintMedium, applied here because loading bypasses the setters.
  if (v.printMedium != PrintMedium_SleeveOnPlate) v.thickness = 0;
}

// Needs no shades check, since the graph comes out with 256 entries whatever size it had before.
// The version plays no part, as this form has a single layout.
void COutputParamRecord::loadLegacy(CBinFileArchiver* a) {
  OutputParamValues& v = v_;
  loadFixed(a, true);
  v.rasterMode = codes::rasterModeFromLegacy(loaded<std::uint32_t>(a));
  v.rasterCorrection = codes::correctionFromLegacy(loaded<std::uint32_t>(a));
  v.rasterLevel = codes::levelFromLegacyCode(loaded<std::uint16_t>(a));
  // graphFromLegacy reads up to index 254, so all 255 places must exist.
  std::vector<std::uint16_t> stored(255);
  a->LoadValueA(stored.data(), 255);
  v.graph = codes::graphFromLegacy(stored);
  a->LoadValue(v.camOpenArea);
  a->LoadValue(v.legacyReserved[0]);
  a->LoadValue(v.legacyReserved[1]);
}

}  // namespace veyra::designdata
