// The stored forms of a screen record and of its two output parameter sets.
#include <algorithm>
#include <cmath>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_info_record.h"
#include "document/designdata/stored_fields_p.h"
#include "framework/interfaces/screen_tint_curve.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/xml_archiver.h"

namespace veyra::designdata {

namespace {

// Sum of what saveFixed writes plus the count: 12 bytes of numbers, 40 for the name (20 UTF-16
// units), 2 single bytes, 64 for the production name, 8 for nextOffset, 48 for six offsets, 2
// flags and the 2-byte count. A field added to saveFixed must be added here too.
constexpr std::uint64_t kFixedBytes = 178;       // up to and including the package count
// The status byte is not in this sum: the lengths count it separately, because it is written even
// when the simulation is off.
constexpr std::uint64_t kSimulationBytes = 178;  // without graph and spline points
constexpr int kLegacyNameBytes = 10, kLegacyProductionBytes = 32;
// The tint curve's block opens with "TINT": bytes behind the fields that do not are skipped, as
// older readers skip the curve.
constexpr std::uint32_t kTintCurveMark = 0x544E4954u;

// A stored count of items of the given size must fit what is left of the body.
void requireFits(CBinFileArchiver* a, std::uint64_t bytes, std::uint64_t bodyEnd) {
  const std::uint64_t at = a->GetPosition();
  // The position is compared first because the unsigned subtraction would wrap behind the end.
  // Comparing with the remainder also avoids an overflow of at + bytes. With at 100 and bodyEnd
  // 110, 10 bytes pass and 12 throw.
  if (at > bodyEnd || bytes > bodyEnd - at) VEYRA_THROW(err::CountBeyondRecord);
}

// Written field by field, 4 + 2 + 2 + 8 = 16 bytes, which the lengths below count on; loadGuid
// reads in the same order.
void saveGuid(CBinFileArchiver* a, const GUID& g) {
  a->SaveValue(g.Data1);
  a->SaveValue(g.Data2);
  a->SaveValue(g.Data3);
  a->SaveBuffer(reinterpret_cast<const char*>(g.Data4.data()), 8);
}

GUID loadGuid(CBinFileArchiver* a) {
  GUID g;
  a->LoadValue(g.Data1);
  a->LoadValue(g.Data2);
  a->LoadValue(g.Data3);
  for (auto& b : g.Data4) a->LoadValue(b);
  return g;
}

std::uint8_t truth(char c) { return c != 0; }

}  // namespace

bool tintCurveFits(const float* xyz, std::size_t samples) {
  // The count is checked before a value is touched; after that the caller must provide 3 x samples
  // readable floats.
  if (!xyz || samples < IScreenTintCurve::kFewestSamples || samples > IScreenTintCurve::kMostSamples) return false;
  return std::all_of(xyz, xyz + 3 * samples, [](float v) { return std::isfinite(v) && v >= 0 && v <= 200; });
}

// --- lengths ---

std::uint16_t CScreenInfo::legacyShadeCount() const { return (background_ || shades_ == 2) ? 1 : 125; }

// Must agree byte for byte with what SaveAsTagObj writes, since the sets are placed directly
// behind this length. Besides returning the length it stores it in the tag through SetLength,
// which the 3.00 variant does not do.
std::uint64_t CScreenInfo::GetSavedBytes() {
  if (legacyForm()) {
    // The legacy body has 94 fixed bytes and, per shade, 2 for the halftone entry and one each for
    // protect and mark: 98 bytes for a background or two-shade screen (1 entry), 594 for the
    // others (125 entries).
    SetLength(94 + 4 * std::uint64_t(legacyShadeCount()));
  } else {
    // After the flags come openArea (8), the production customer (64), the simulation status (1),
    // and 28 bytes for the CMYK property, the identification and the two preprocessing codes. One
    // package and two shades without simulation or curve give 178 + 4 + 2 + 2 + 8 + 64 + 1 + 28 =
    // 287.
    std::uint64_t n = kFixedBytes + 4 * packages_.size() + protect_.size() + mark_.size() + 8 + 64 + 1 + 28;
    if (sim_.status) n += kSimulationBytes + 2 * std::uint64_t(shades_) + 2 * sim_.splinePoints.size();
    // Mark, sample count and the floats; tintCurve_ holds three floats a sample, so each sample
    // takes 12 bytes.
    if (!tintCurve_.empty()) n += 4 + 2 + 4 * std::uint64_t(tintCurve_.size());
    SetLength(n);
  }
  return GetLength();
}

std::uint64_t CScreenInfo::GetSavedBytes_3_00() {
  // 251 is the fixed part with openArea, customer and simulation status (178 + 8 + 64 + 1); the
  // last 20 are the CMYK field and the identification. This form has its own package list and
  // holds neither preprocessing codes nor a tint curve.
  std::uint64_t n = 251 + 4 * packages300_.size() + protect_.size() + mark_.size() + 20;
  if (sim_.status) n += kSimulationBytes + 2 * std::uint64_t(shades_) + 2 * sim_.splinePoints.size();
  return n;
}

// Sizes, offsets and the writing of the sets all depend on this answer, so outputable must not
// change between computing the length and writing the sets.
bool CScreenInfo::stored(int index) const { return set(index) && set(index)->values().outputable != 0; }

// Adds up the same sets in the same form as placeSets does; the two loops must be changed
// together, or the announced deep size no longer matches the offsets.
std::uint64_t CScreenInfo::setsBytes(bool form300) {
  std::uint64_t s = 0;
  for (int i = 0; i < 2; ++i) {
    if (!stored(i)) continue;
    COutputParamRecord& set = *this->set(i);
    // The set takes over the record's length form before it is measured; its size would otherwise
    // be that of a different form from the one written.
    set.UpdateMainID(GetMainID() & kLength64Flag);
    const std::uint64_t one = form300 ? nestedDeepSize_3_00(set) : nestedDeepSize(set);
    s += one;
    if (i == 1 && legacyForm() && !form300) s += one;  // the legacy copy of the endless set
  }
  return s;
}

std::uint64_t CScreenInfo::GetDeepSavedBytes() { return GetSavedBytes() + setsBytes(false); }
std::uint64_t CScreenInfo::GetDeepSavedBytes_3_00() { return GetSavedBytes_3_00() + setsBytes(true); }

// The offsets of the sets behind a body of the given length.
void CScreenInfo::placeSets(CBinFileArchiver* a, std::uint64_t body, bool form300) {
  // Called with the archiver at the start of the body, before the first field is written. Legacy
  // example: position 1000, body 98, sets of 500 and 600 bytes give the offsets 1098, 1598 and,
  // for the copy of the endless set, 2198.
  const std::uint64_t p = a->GetPosition();
  std::uint64_t s = 0;
  // Zero means "no set here", both for SaveWithSets and for a later load, so offsets from an
  // earlier save must not survive.
  offsets_[0] = offsets_[1] = offsets_[2] = 0;
  for (int i = 0; i < 2; ++i) {
    if (!stored(i)) continue;
    COutputParamRecord& set = *this->set(i);
    set.UpdateMainID(GetMainID() & kLength64Flag);
    const std::uint64_t one = form300 ? nestedDeepSize_3_00(set) : nestedDeepSize(set);
    offsets_[i] = p + body + s;
    s += one;
    if (i == 1 && legacyForm() && !form300) {
      offsets_[2] = p + body + s;
      s += one;
    }
  }
}

void CScreenInfo::SaveWithSets(CBinFileArchiver* a, _EVersionToSave v) {
  // Has to come first: writing the body fills offsets_, which decide below which sets follow. The
  // sets are then written in the order placeSets assumed: non-endless, endless, legacy copy.
  SaveTagObj(a, v);
  if (v == VersionToSave_3_00 && GetSavedBytes_3_00() == 0) return;
  // A 3.00 save does not count as legacy here, whatever the record's length form: its sets keep
  // their version and the endless set gets no second copy.
  const bool legacy = legacyForm() && v == VersionToSave_Current;
  if (legacy)
    for (int i = 0; i < 2; ++i)
      if (stored(i)) set(i)->SetVersion(101);
  for (int i = 0; i < 2; ++i)
    if (offsets_[i]) set(i)->SaveTagObj(a, v);
  // The copy is the endless set written again under sub ID 30, the ID loadSets looks for at the
  // third offset. The ID goes back to 20 because the same object is used afterwards.
  if (legacy && offsets_[2]) {
    set(1)->SetSubID(30);
    set(1)->SaveTagObj(a, v);
    set(1)->SetSubID(20);
  }
}

// --- current form ---

void CScreenInfo::saveFixed(CBinFileArchiver* a) {
  if (device_ == 2) device_ = 1;
  a->SaveValue(std::uint16_t(screen_));
  a->SaveValue(std::uint16_t(shades_));
  a->SaveValue(std::uint16_t(device_));
  a->SaveValue(std::uint16_t(v_.screenType));
  a->SaveValue(std::uint32_t(v_.mesh));
  a->SaveBSTRAsUNICODE(name_, kNameUnits);
  a->SaveValue(v_.ppApproved);
  a->SaveValue(std::uint8_t(0));
  a->SaveBSTRAsUNICODE(v_.productionName, kProductionUnits);
  a->SaveValue(static_cast<unsigned long long>(v_.nextOffset));
  // Six slots of 8 bytes are stored but only the first two carry sets; the third, which
  // loadCurrent reads as the offset of a legacy copy, is zero in this form.
  for (std::uint64_t o :
       {offsets_[0], offsets_[1], std::uint64_t(0), std::uint64_t(0), std::uint64_t(0), std::uint64_t(0)})
    a->SaveValue(static_cast<unsigned long long>(o));
  a->SaveValue(truth(char(v_.selected)));
  a->SaveValue(truth(char(v_.wasRastered)));
}

void CScreenInfo::saveSimulation(CBinFileArchiver* a) {
  a->SaveValue(sim_.status);
  if (!sim_.status) return;
  // The graph is stored without a count, as one value per shade, and the length was computed from
  // shades_. A graph of another size would shift all fields behind it.
  sim_.graph.resize(shades_, 0);
  a->SaveBSTRAsUNICODE(sim_.name, kProductionUnits);
  a->SaveBSTRAsUNICODE(sim_.customer, kProductionUnits);
  a->SaveValue(sim_.rasterAngle);
  a->SaveValue(sim_.rasterSize);
  a->SaveValue(std::uint32_t(sim_.rasterMode));
  a->SaveValue(simulationLevelCode(&sim_.rasterLevel, shades_));
  a->SaveValueA(sim_.graph.data(), int(sim_.graph.size()));
  a->SaveValue(std::uint32_t(sim_.graphMode));
  // The count is in pairs: six values are stored as 3, and loadSimulation reads 2 x 3 values back.
  a->SaveValue(std::uint16_t(sim_.splinePoints.size() / 2));
  a->SaveValueA(sim_.splinePoints.data(), int(sim_.splinePoints.size()));
  a->SaveValue(sim_.rasterStatus);
  a->SaveValue(sim_.randomLow);
  a->SaveValue(sim_.contourStatus);
  a->SaveValue(sim_.reserved);
  a->SaveValue(sim_.randomHigh);
  a->SaveValue(sim_.contourWidening);
}

void CScreenInfo::saveFlagsAndSimulation(CBinFileArchiver* a) {
  // Both flag lists go out without a count; the loader sizes them from the number of shades before
  // it reads them.
  a->SaveBuffer(protect_.data(), UINT(protect_.size()));
  a->SaveBuffer(mark_.data(), UINT(mark_.size()));
  a->SaveValue(v_.openArea);
  a->SaveBSTRAsUNICODE(v_.productionCustomer, kProductionUnits);
  saveSimulation(a);
}

// An invalid identification is replaced by a new one before it is written.
void CScreenInfo::saveIdentification(CBinFileArchiver* a) {
  if (id_.isNull()) {
    // A failure is only logged. The 16 bytes are still written, so the body keeps its computed
    // length.
    if (!renewIdentification())
      VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Creation of screen identication failed "));
  }
  saveGuid(a, id_);
}

// Folds the preprocessing into the older code: 0 for both rasterize kinds, 1 for dot generation,
// and for none 2 on an analog current set, otherwise 1. The code alone is ambiguous, which is why
// the full value is stored behind it and a load of version 106 has to consult the engraving mode.
std::uint32_t CScreenInfo::legacyPreProcessingCode() const {
  switch (v_.preProcessing) {
    case ProductionPreProcessing_None: {
      const COutputParamRecord* c = current();
      return (c && c->values().engravingMode == EngravingMode_Analog) ? 2 : 1;
    }
    case ProductionPreProcessing_Rasterize:
    case ProductionPreProcessing_Rasterize_DotGenerate: return 0;
    case ProductionPreProcessing_DotGenerate: return 1;
  }
  return 1;
}

void CScreenInfo::SaveAsTagObj(CBinFileArchiver* a) {
  // GetSavedBytes also sets the tag's length. The offsets must be known before either form is
  // written, because both store them in front of the sets themselves.
  placeSets(a, GetSavedBytes(), false);
  if (legacyForm()) return saveLegacy(a);
  saveFixed(a);
  a->SaveValue(std::uint16_t(packages_.size()));
  for (const PackageEntry& e : packages_) {
    a->SaveValue(e.package);
    a->SaveValue(e.model);
  }
  saveFlagsAndSimulation(a);
  a->SaveValue(std::uint32_t(v_.cmyk));
  saveIdentification(a);
  a->SaveValue(legacyPreProcessingCode());
  a->SaveValue(std::uint32_t(v_.preProcessing));
  // Nothing at all is written for an empty curve, matching GetSavedBytes, which then counts no
  // bytes for it.
  if (tintCurve_.empty()) return;
  a->SaveValue(kTintCurveMark);
  a->SaveValue(std::uint16_t(tintCurve_.size() / 3));
  a->SaveValueA(tintCurve_.data(), int(tintCurve_.size()));
}

void CScreenInfo::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  placeSets(a, GetSavedBytes_3_00(), true);
  saveFixed(a);
  a->SaveValue(std::uint16_t(packages300_.size()));
  for (const PackageEntry& e : packages300_) {
    a->SaveValue(e.package);
    a->SaveValue(e.model);
  }
  saveFlagsAndSimulation(a);
  // The CMYK property is not carried into this form; its field is kept as zero so that the
  // identification stays in its place.
  a->SaveValue(std::uint32_t(0));
  saveIdentification(a);
}

// --- legacy form ---

void CScreenInfo::saveLegacy(CBinFileArchiver* a) {
  // The legacy form does not store the record's own number of shades but a fixed table of 1 or 125
  // entries.
  const std::uint16_t c = legacyShadeCount();
  halftone_.assign(c, 0);
  halftone_[0] = 254;
  // A falling ramp in integer arithmetic. With c = 125, entry 0 is 254, entry 1 is 124 x 254 / 125
  // = 251 and entry 124 is 2; with c = 1 only the 254 remains.
  for (int i = 1; i < c; ++i) halftone_[std::size_t(i)] = std::uint16_t((c - i) * 254 / c);
  if (device_ == 2) device_ = 1;
  // Legacy offsets are 32 bits wide. The check stands before the first field, so a set placed too
  // far back fails the save before any of the body is written.
  for (std::uint64_t o : offsets_)
    if (o > 0xFFFFFFFFull) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  a->SaveValue(std::uint16_t(screen_));
  a->SaveValue(std::uint16_t(background_ ? 0 : 1));
  a->SaveValue(c);
  a->SaveValueA(halftone_.data(), c);
  a->SaveValue(std::uint16_t(device_));
  a->SaveValue(std::uint16_t(v_.screenType));
  a->SaveValue(std::uint32_t(v_.mesh));
  SaveBSTR(a, name_, kLegacyNameBytes, &v_.stringConversionError);
  a->SaveValue(std::uint16_t(1));
  SaveBSTR(a, v_.productionName, kLegacyProductionBytes, &v_.stringConversionError);
  a->SaveValue(std::uint32_t(v_.nextOffset));
  for (std::uint64_t o : offsets_) a->SaveValue(std::uint32_t(o));
  a->SaveValue(truth(char(v_.selected)));
  a->SaveValue(truth(char(v_.wasRastered)));
  a->SaveValue(std::int8_t(0));
  a->SaveValue(std::int8_t(0));
  // One zero per entry for protect and one for mark: the record's own flags are not stored in this
  // form.
  const std::vector<char> zeros(2 * std::size_t(c), 0);
  a->SaveBuffer(zeros.data(), UINT(zeros.size()));
  a->SaveValue(v_.openArea);
  a->SaveValue(std::uint32_t(0));
  a->SaveValue(std::uint32_t(0));
}

// --- loading ---

void CScreenInfo::LoadAsTagObj(CBinFileArchiver* a) {
  // Taken before the first read, while the position is still the start of the body. The count
  // checks in the loaders measure against this end.
  const std::uint64_t bodyEnd = a->GetPosition() + GetLength();
  const short version = GetVersion();
  const bool legacy = legacyForm();
  tintCurve_.clear();
  screen_ = loadedValue<std::uint16_t>(a);
  if (legacy) loadedValue<std::uint16_t>(a);  // legacy flag
  const std::uint16_t shades = loadedValue<std::uint16_t>(a);
  if (legacy) {
    // One shade is added below, so the stored count may be at most 4095 for the record to stay
    // within kMaxShades.
    if (shades == 0 || shades >= kMaxShades) VEYRA_THROW(err::ShadesNotValid);
    requireFits(a, 2 * std::uint64_t(shades), bodyEnd);
    // Entry 0 is a 0 put in front of the stored table: 125 stored entries become 126 shades.
    halftone_.assign(std::size_t(shades) + 1, 0);
    a->LoadValueA(halftone_.data() + 1, shades);
    shades_ = shades + 1;
  } else {
    if (shades == 0 || shades > kMaxShades) VEYRA_THROW(err::ShadesNotValid);
    shades_ = shades;
  }
  // Must precede the form's loader, which reads as many flag bytes as these lists hold.
  resizeFlags(shades_);
  // The record was made for another number of shades: a screen whose simulation is off stores
  // no graph and takes the ramp over its own.
  sim_.graph = simulationRamp(shades_);
  // The raw value is kept beside the corrected one, since loadSets needs to know whether the file
  // said 2 or more. A stored 2 becomes 1 up to version 101; in later versions it becomes the
  // device type of the setup, reduced to 0 or 1.
  const std::uint16_t deviceRead = loadedValue<std::uint16_t>(a);
  int device = deviceRead;
  if (version <= 101 && device > 1) device = 1;
  if (device != 0 && device != 1) device = setup_.deviceType == 0 ? 0 : 1;
  device_ = device;
  v_.screenType = _EScreenType(loadedValue<std::uint16_t>(a));
  v_.mesh = loadedValue<std::uint32_t>(a);
  v_.stringConversionError = false;
  name_.clear();
  v_.productionName.clear();
  v_.productionCustomer.clear();
  sim_.name.clear();
  sim_.customer.clear();
  if (legacy)
    loadLegacy(a, bodyEnd);
  else
    loadCurrent(a, bodyEnd);
  // Screen 0 loads no stored sets, whatever offsets its body holds.
  if (screen_ == 0) offsets_[0] = offsets_[1] = offsets_[2] = 0;
  if (name_.isEmpty()) name_ = QString::number(screen_);
  loadSets(a, deviceRead < 2);
  // The record's production names, screen type and mesh win over what the current set has just
  // loaded, so this must follow loadSets.
  if (COutputParamRecord* c = current()) {
    c->values().productionCustomer = v_.productionCustomer;
    c->values().productionName = v_.productionName;
    c->values().screenType = v_.screenType;
    c->values().mesh = v_.mesh;
  }
  // Version 106 holds only the folded code, and its meaning depends on the engraving mode, known
  // once the sets are loaded. Code 1 means dot generation on an analog set but none on another.
  // Version 107 stores the value itself.
  if (version == 106) {
    const COutputParamRecord* c = current();
    const bool analog = c && c->values().engravingMode == EngravingMode_Analog;
    const std::uint32_t code = legacyCode_;
    if (analog)
      v_.preProcessing = code == 0   ? ProductionPreProcessing_Rasterize_DotGenerate
                         : code == 1 ? ProductionPreProcessing_DotGenerate
                                     : ProductionPreProcessing_None;
    else
      v_.preProcessing = code == 0 ? ProductionPreProcessing_Rasterize : ProductionPreProcessing_None;
  }
  // The record now counts as the newest version. The loaders and the step above test the stored
  // version, so this comes after them and before the owner's callback.
  SetVersion(kVersion);
  if (afterLoad) afterLoad(*this);
}

void CScreenInfo::loadCurrent(CBinFileArchiver* a, std::uint64_t bodyEnd) {
  const short version = GetVersion();
  a->LoadString_U_AsBSTR(&name_, kNameUnits);
  v_.ppApproved = loadedValue<std::uint8_t>(a);
  loadedValue<std::uint8_t>(a);
  a->LoadString_U_AsBSTR(&v_.productionName, kProductionUnits);
  // Without a production name there is nothing to keep approved or not, so the flag is set; screen
  // 0 keeps its stored value.
  if (v_.productionName.isEmpty() && screen_ != 0) v_.ppApproved = 1;
  v_.nextOffset = loadedValue<unsigned long long>(a);
  for (std::uint64_t& o : offsets_) o = loadedValue<unsigned long long>(a);
  // Three of the six offset slots are kept; the others are read only to move on to the next field.
  for (int i = 0; i < 3; ++i) loadedValue<unsigned long long>(a);
  v_.selected = loadedValue<std::uint8_t>(a) != 0;
  v_.wasRastered = loadedValue<std::uint8_t>(a) != 0;
  const std::uint16_t n = loadedValue<std::uint16_t>(a);
  requireFits(a, 4 * std::uint64_t(n), bodyEnd);
  packages_.clear();
  for (int i = 0; i < n; ++i) {
    PackageEntry e;
    a->LoadValue(e.package);
    a->LoadValue(e.model);
    packages_.push_back(e);
  }
  requireFits(a, protect_.size() + mark_.size(), bodyEnd);
  a->LoadBuffer(protect_.data(), UINT(protect_.size()));
  a->LoadBuffer(mark_.data(), UINT(mark_.size()));
  a->LoadValue(v_.openArea);
  // Fields were appended over the versions, so each test guards the ones added after the version
  // it names. A field missing from an older body keeps the record's value, except the customer,
  // which LoadAsTagObj has cleared.
  if (version > 100) a->LoadString_U_AsBSTR(&v_.productionCustomer, kProductionUnits);
  if (version > 101) loadSimulation(a, bodyEnd);
  if (version > 104) {
    v_.cmyk = _ECMYKProperty(loadedValue<std::uint32_t>(a));
    id_ = loadGuid(a);
  }
  // Kept in a member because LoadAsTagObj interprets it only after the sets are loaded.
  if (version > 105) legacyCode_ = loadedValue<std::uint32_t>(a);
  if (version > 106) v_.preProcessing = _EProductionPreProcessing(loadedValue<std::uint32_t>(a));
  if (version > 106) loadTintCurve(a, bodyEnd);
}

// Only when the body holds its mark behind the fields before it; a damaged curve refuses the
// record.
void CScreenInfo::loadTintCurve(CBinFileArchiver* a, std::uint64_t bodyEnd) {
  tintCurve_.clear();
  // A body that ends here, or has fewer than 4 bytes left, simply has no curve. Once the mark has
  // been read, anything that does not fit is an error.
  if (a->GetPosition() > bodyEnd || bodyEnd - a->GetPosition() < 4) return;
  if (loadedValue<std::uint32_t>(a) != kTintCurveMark) return;
  const std::uint64_t at = a->GetPosition();
  const auto refuse = [&](const QString& cause) {
    VEYRA_THROW_TEXT(err::CountBeyondRecord,
                     QStringLiteral("%1: the tint curve of the screen %2 (at offset %3) %4; the file is damaged.")
                         .arg(a->GetFileName())
                         .arg(screen_)
                         .arg(at)
                         .arg(cause));
  };
  if (bodyEnd - at < 2) refuse(QStringLiteral("ends after %1 of its 2 count bytes").arg(bodyEnd - at));
  const std::uint16_t samples = loadedValue<std::uint16_t>(a);
  if (samples < IScreenTintCurve::kFewestSamples || samples > IScreenTintCurve::kMostSamples)
    refuse(QStringLiteral("claims %1 samples, not %2 to %3")
               .arg(samples)
               .arg(IScreenTintCurve::kFewestSamples)
               .arg(IScreenTintCurve::kMostSamples));
  // Three floats of 4 bytes a sample; the 64-bit product is compared with what is left before the
  // vector is allocated.
  const std::uint64_t bytes = 12 * std::uint64_t(samples);
  if (bytes > bodyEnd - a->GetPosition())
    refuse(QStringLiteral("claims %1 samples (%2 bytes), but the record holds %3 more bytes")
               .arg(samples)
               .arg(bytes)
               .arg(bodyEnd - a->GetPosition()));
  // Read into a local vector first, so a refused curve leaves tintCurve_ empty and not half
  // filled.
  std::vector<float> xyz(3 * std::size_t(samples));
  a->LoadValueA(xyz.data(), int(xyz.size()));
  if (!tintCurveFits(xyz.data(), samples)) refuse(QStringLiteral("holds a value that is no colour"));
  tintCurve_ = std::move(xyz);
}

void CScreenInfo::loadSimulation(CBinFileArchiver* a, std::uint64_t bodyEnd) {
  const short version = GetVersion();
  sim_.status = loadedValue<std::uint8_t>(a);
  if (!sim_.status) return;
  a->LoadString_U_AsBSTR(&sim_.name, kProductionUnits);
  a->LoadString_U_AsBSTR(&sim_.customer, kProductionUnits);
  a->LoadValue(sim_.rasterAngle);
  a->LoadValue(sim_.rasterSize);
  sim_.rasterMode = _ERasterMode(loadedValue<std::uint32_t>(a));
  const std::uint16_t level = loadedValue<std::uint16_t>(a);
  // The code is scaled by the number of shades, so shades_ must already hold the loaded value.
  sim_.rasterLevel = simulationLevelFromCode(level, shades_);
  requireFits(a, 2 * std::uint64_t(shades_), bodyEnd);
  sim_.graph.assign(shades_, 0);
  a->LoadValueA(sim_.graph.data(), shades_);
  sim_.graphMode = _ERasterGraphMode(loadedValue<std::uint32_t>(a));
  const std::uint16_t m = loadedValue<std::uint16_t>(a);
  // Each of the m entries is a pair of 16-bit values, hence 4 bytes; m = 3 needs 12 bytes and
  // fills 6 values.
  requireFits(a, 4 * std::uint64_t(m), bodyEnd);
  sim_.splinePoints.assign(2 * std::size_t(m), 0);
  if (m) a->LoadValueA(sim_.splinePoints.data(), 2 * m);
  sim_.rasterStatus = loadedValue<std::uint8_t>(a);
  a->LoadValue(sim_.randomLow);
  sim_.contourStatus = loadedValue<std::uint8_t>(a);
  a->LoadValue(sim_.reserved);
  if (version > 102) a->LoadValue(sim_.randomHigh);
  if (version > 103) a->LoadValue(sim_.contourWidening);
}

void CScreenInfo::loadLegacy(CBinFileArchiver* a, std::uint64_t bodyEnd) {
  // The stored count again: LoadAsTagObj has already added one to it.
  const std::size_t c = shades_ - 1u;
  LoadBSTR(a, &name_, kLegacyNameBytes, &v_.stringConversionError);
  loadedValue<std::uint16_t>(a);
  v_.ppApproved = 0;
  LoadBSTR(a, &v_.productionName, kLegacyProductionBytes, &v_.stringConversionError);
  v_.nextOffset = loadedValue<std::uint32_t>(a);
  for (std::uint64_t& o : offsets_) o = loadedValue<std::uint32_t>(a);
  // The stored flags cover c shades; the last shade stays unprotected and unmarked.
  std::fill(protect_.begin(), protect_.end(), 0);
  std::fill(mark_.begin(), mark_.end(), 0);
  // Bodies before version 101 end after the offsets; the fields they lack get fixed values, so
  // nothing remains from the record's earlier state.
  if (GetVersion() < 101) {
    v_.wasRastered = 0;
    v_.selected = 1;
    v_.openArea = 0;
    return;
  }
  v_.selected = loadedValue<std::uint8_t>(a) != 0;
  v_.wasRastered = loadedValue<std::uint8_t>(a) != 0;
  loadedValue<std::uint16_t>(a);
  requireFits(a, 2 * c, bodyEnd);
  a->LoadBuffer(protect_.data(), UINT(c));
  a->LoadBuffer(mark_.data(), UINT(c));
  // Marks are brought to 0 or 1 where the file uses 2.
  for (char& m : mark_)
    if (m == 2) m = 1;
  a->LoadValue(v_.openArea);
  loadedValue<std::uint32_t>(a);
  loadedValue<std::uint32_t>(a);
}

void CScreenInfo::loadSets(CBinFileArchiver* a, bool deviceBelow2) {
  const short flag = GetMainID() & kLength64Flag;
  COutputParamRecord* finite = set(0);
  COutputParamRecord* endless = set(1);
  if (offsets_[0] && finite) {
    finite->UpdateMainID(flag);
    // The sets are read from their own offsets and not from the current position, so the body must
    // have been read completely by now.
    finite->LoadTagObjFrom(a, offsets_[0]);
  } else if (finite && !legacyForm()) {
    // A set without stored data gets a default graph for the loaded number of shades. In the
    // legacy form it is left as it is.
    finite->setDefaultRasterGraph(shades_);
  }
  bool endlessLoaded = false;
  // A stored device type of 2 or more rules out the second offset. The endless set then takes its
  // default, or the legacy copy when the third offset is given.
  if (offsets_[1] && endless && deviceBelow2) {
    endless->UpdateMainID(flag);
    endless->LoadTagObjFrom(a, offsets_[1]);
    endlessLoaded = true;
  } else if (endless && !legacyForm()) {
    endless->setDefaultRasterGraph(shades_);
  }
  // The copy is a fallback: it is read only if the endless set did not come from its own offset.
  // Sub ID 30 is needed to match the copy's tag and is set back to 20 afterwards.
  if (offsets_[2] && endless && !endlessLoaded) {
    endless->UpdateMainID(flag);
    endless->SetSubID(30);
    endless->LoadTagObjFrom(a, offsets_[2]);
    endless->SetSubID(20);
  }
  offsets_[2] = 0;
}

// --- XML ---

void CScreenInfo::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  bool listed = false;
  // Null ids, an empty list or one without this record's main and sub ID all write nothing.
  for (unsigned short i = 0; ids && i < count && !listed; ++i)
    listed = ids[i].shMainID == GetMainID() && ids[i].shSubID == GetSubID();
  if (!listed) return;
  auto n = [](long long v) { return QString::number(v); };
  a->SaveValue(QStringLiteral("<ScreenInfo>\n"), "%s");
  a->WriteTag(QStringLiteral("ScreenNr"), n(screen_));
  a->WriteTag(QStringLiteral("NumberOfShades"), n(shades_));
  a->WriteTag(QStringLiteral("OutputDeviceType"), n(device_));
  a->WriteTag(QStringLiteral("ScreenType"), n(v_.screenType));
  a->WriteTag(QStringLiteral("Mesh"), n(v_.mesh));
  a->WriteTag(QStringLiteral("Name"), name_);
  a->WriteTag(QStringLiteral("IsRecalibrationAllowed"), n(v_.ppApproved));
  a->WriteTag(QStringLiteral("ProductionCalibration"), v_.productionName);
  a->WriteTag(QStringLiteral("WasRastered"), n(v_.wasRastered));
  a->WriteTag(QStringLiteral("Meshlow"), QString::asprintf("%f", v_.openArea));
  a->WriteTag(QStringLiteral("ProductionCalibrationCustomer"), v_.productionCustomer);
  a->WriteTag(QStringLiteral("CMYKProperty"), n(v_.cmyk));
  const QString id = QString::fromStdString(id_.toString()).toLower();
  // The first and last characters, which enclose the identification's text, are cut off; the rest
  // is written in lower case.
  a->WriteTag(QStringLiteral("ScreenIdentification"), id.mid(1, id.size() - 2));
  a->SaveValue(QStringLiteral("</ScreenInfo>\n"), "%s");
}

}  // namespace veyra::designdata
