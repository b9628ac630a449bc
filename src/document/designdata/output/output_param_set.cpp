// The inner set of the output parameter component: IOutputParam over its record.
#include <algorithm>

#include "document/designdata/error_numbers.h"
#include "document/designdata/output/output_param.h"
#include "document/designdata/output/output_param_design_p.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/raw_data.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// Serves the IOutputParam calls from one COutputParamRecord. Plain values are read and written
// straight in the record, while start, focus, pulse length, media and graph go through record
// methods that apply the rules of the kind. The constructor needs the owner's pattern, because the
// design's geometry and the screen's shades come from it, and it fills in the defaults before a
// caller sees the set. References are counted on the owning component, so holding the set holds
// the component. Arrays leave as CoTaskMemAlloc copies that the caller frees.
unsigned short* taskCopy(const std::vector<std::uint16_t>& v) {
  if (v.empty()) return nullptr;
  auto* p = static_cast<unsigned short*>(CoTaskMemAlloc(v.size() * sizeof(unsigned short)));
  if (!p) VEYRA_THROW(framework::err::OutOfMemory);
  std::copy(v.begin(), v.end(), p);
  return p;
}

// These calls report every failure as out of memory.
template <class Body>
void anyFailureAsOutOfMemory(int line, Body&& body) {
  try {
    body();
  } catch (...) {
    // The caller hands in its own line, because __LINE__ at this place would name the helper
    // instead of the failing method.
    veyra::rethrowAsVeyraException(kOutputParamFile, line, framework::err::OutOfMemory);
  }
}

}  // namespace

COutputParamSet::COutputParamSet(COutputParam& owner, OutputKind kind, unsigned short screen, unsigned short shades)
    : owner_(owner) {
  // Tested before the record is built, since the geometry in the next statement is read from this
  // pattern.
  if (!owner.pattern()) VEYRA_THROW(CVeyraException::NullPointer);
  // The record gets a callback instead of a number, so the shades are looked up at the moment a
  // stored graph is read. The callback captures this set, so the record must not outlive it.
  record_ = std::make_unique<COutputParamRecord>(kind, screen, shades, designGeometry(owner.pattern()),
                                                 [this] { return shadesOfScreen(); });
  // Needs the finished record, whose rules name the kind of settings to fetch. The new set starts
  // not outputable.
  runDefaults();
}

// IUnknown is not among the two interfaces answered here, so it goes to the owner and the set
// shares the component's COM identity.
HRESULT COutputParamSet::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid == iid_of<IOutputParam>()) {
    *ppv = static_cast<IOutputParam*>(this);
  } else if (riid == iid_of<ITagObject>()) {
    *ppv = static_cast<ITagObject*>(this);
  } else {
    // Returns before the AddRef below, because the owner counts the reference for whatever it
    // hands out.
    return owner_.QueryInterface(riid, ppv);
  }
  AddRef();
  return S_OK;
}

ULONG COutputParamSet::AddRef() { return owner_.AddRef(); }
ULONG COutputParamSet::Release() { return owner_.Release(); }

// A given shadesSource_ wins over the pattern. Otherwise the lookup uses the record's present
// screen number, so SetScreenNr changes the answer.
unsigned short COutputParamSet::shadesOfScreen() {
  return shadesSource_ ? shadesSource_() : screenShades(owner_.pattern(), record_->screen());
}

// Leaves the outputable flag cleared. A caller that wants the set outputable has to raise the flag
// afterwards, as SetDefaultFromRawData does.
void COutputParamSet::runDefaults() {
  // Settings and design are read whole before anything changes.
  const OutputSettings s = outputSettings(record_->rules().kind);
  record_->applyDefaults(s, designGeometry(owner_.pattern()));
}

// The cast bridges stored and interface types, such as dropKind, held as int and answered as
// _EDropKind. The guard turns the exception for a null pointer into a failed result.
#define VEYRA_OUTPUT_GET(Method, Type, expr)          \
  HRESULT COutputParamSet::Method(Type* v) {          \
    return guard(__LINE__, [&] {                      \
      VEYRA_REQUIRE_OUT(v);                           \
      *v = static_cast<Type>(record_->values().expr); \
    });                                               \
  }
// For numbers and enumerations whose assignment cannot throw, so no guard is needed. The value is
// stored as given; checkIfOutputable judges ranges later.
#define VEYRA_OUTPUT_SET(Method, Type, expr) \
  HRESULT COutputParamSet::Method(Type v) {  \
    record_->values().expr = v;              \
    return S_OK;                             \
  }

// Start, focus and print medium have a getter in this list but no setter, because their setters
// below go through the record's rules. A SET line for them would bypass those rules.
VEYRA_OUTPUT_GET(GetRasterAngle, double, rasterAngle)
VEYRA_OUTPUT_GET(GetRasterSize, double, rasterSize)
VEYRA_OUTPUT_GET(GetRasterCorrection, _ERasterCorr, rasterCorrection)
VEYRA_OUTPUT_GET(GetRasterLevel, double, rasterLevel)
VEYRA_OUTPUT_GET(GetRasterMode, _ERasterMode, rasterMode)
VEYRA_OUTPUT_GET(GetRasterGraphMode, _ERasterGraphMode, graphMode)
VEYRA_OUTPUT_GET(GetCAMMeshlow, double, camOpenArea)
VEYRA_OUTPUT_GET(GetNrOfOutputs, unsigned int, nrOfOutputs)
VEYRA_OUTPUT_GET(GetRepeatsInCircumference, unsigned int, repeatsInCircumference)
VEYRA_OUTPUT_GET(GetCircumference, double, circumference)
VEYRA_OUTPUT_GET(GetRepeatWidth, double, repeatWidth)
VEYRA_OUTPUT_GET(GetRepeatHeight, double, repeatHeight)
VEYRA_OUTPUT_GET(GetDrop, double, drop)
VEYRA_OUTPUT_GET(GetDropKind, _EDropKind, dropKind)
VEYRA_OUTPUT_GET(GetHRes, double, hres)
VEYRA_OUTPUT_GET(GetVRes, double, vres)
VEYRA_OUTPUT_GET(GetWidth, double, width)
VEYRA_OUTPUT_GET(GetHeight, double, height)
VEYRA_OUTPUT_GET(GetStart, double, start)
VEYRA_OUTPUT_GET(GetSpeed, double, speed)
VEYRA_OUTPUT_GET(GetFocus, double, focus)
VEYRA_OUTPUT_GET(GetPower, double, power)
VEYRA_OUTPUT_GET(GetOutputMode, _EOutputMode, outputMode)
VEYRA_OUTPUT_GET(GetTime, unsigned int, time)
VEYRA_OUTPUT_GET(GetStartPositionX, double, startX)
VEYRA_OUTPUT_GET(GetStartPositionY, double, startY)
VEYRA_OUTPUT_GET(GetEngravingMode, _EEngravingMode, engravingMode)
VEYRA_OUTPUT_GET(GetPrintMedium, _EPrintMedium, printMedium)
VEYRA_OUTPUT_GET(GetScreenType, _EScreenType, screenType)
VEYRA_OUTPUT_GET(GetMesh, unsigned int, mesh)
VEYRA_OUTPUT_GET(GetEngravingDepth, float, engravingDepth)

VEYRA_OUTPUT_SET(SetRasterGraphMode, _ERasterGraphMode, graphMode)
VEYRA_OUTPUT_SET(SetCAMMeshlow, double, camOpenArea)
VEYRA_OUTPUT_SET(SetNrOfOutputs, unsigned int, nrOfOutputs)
VEYRA_OUTPUT_SET(SetRepeatsInCircumference, unsigned int, repeatsInCircumference)
VEYRA_OUTPUT_SET(SetCircumference, double, circumference)
VEYRA_OUTPUT_SET(SetRepeatWidth, double, repeatWidth)
VEYRA_OUTPUT_SET(SetRepeatHeight, double, repeatHeight)
VEYRA_OUTPUT_SET(SetDrop, double, drop)
VEYRA_OUTPUT_SET(SetDropKind, _EDropKind, dropKind)
VEYRA_OUTPUT_SET(SetHRes, double, hres)
VEYRA_OUTPUT_SET(SetVRes, double, vres)
VEYRA_OUTPUT_SET(SetWidth, double, width)
VEYRA_OUTPUT_SET(SetHeight, double, height)
VEYRA_OUTPUT_SET(SetSpeed, double, speed)
VEYRA_OUTPUT_SET(SetPower, double, power)
VEYRA_OUTPUT_SET(SetOutputMode, _EOutputMode, outputMode)
VEYRA_OUTPUT_SET(SetTime, unsigned int, time)
VEYRA_OUTPUT_SET(SetStartPositionX, double, startX)
VEYRA_OUTPUT_SET(SetStartPositionY, double, startY)
VEYRA_OUTPUT_SET(SetEngravingMode, _EEngravingMode, engravingMode)
VEYRA_OUTPUT_SET(SetEngravingDepth, float, engravingDepth)

#undef VEYRA_OUTPUT_GET
#undef VEYRA_OUTPUT_SET

HRESULT COutputParamSet::SetRasterParameter(double u_dbAngle, double u_dbSize, _ERasterMode u_eMode,
                                            _ERasterCorr u_eCorr, double u_dbLevel) {
  record_->setRasterParameter(u_dbAngle, u_dbSize, u_eMode, u_eCorr, u_dbLevel);
  return S_OK;
}

HRESULT COutputParamSet::GetRasterGraph(int* u_pinSize, unsigned short** u_ppusValues) {
  return guard(__LINE__, [&] {
    // Both pointers are tested before the copy is made, so a null one cannot leave an allocation
    // behind. The size counts entries, not bytes: 256 entries take 512 bytes. An empty graph
    // answers null and 0.
    VEYRA_REQUIRE_OUT(u_pinSize);
    VEYRA_REQUIRE_OUT(u_ppusValues);
    *u_ppusValues = taskCopy(record_->values().graph);
    *u_pinSize = int(record_->values().graph.size());
  });
}

HRESULT COutputParamSet::SetDefaultRasterGraph(int u_inSize) {
  return guard(__LINE__, [&] { record_->setDefaultRasterGraph(u_inSize); });
}

// Chooses the length a new curve is stored at. Without colour information the curve keeps its own
// length, so 300 values stay 300. With it, the count must be 2, 256 or 4096 and the screen
// decides: 2 values for a 256-shade screen become 256 entries.
int COutputParamSet::targetShades(int count) {
  if (!hasColorInfo(owner_.pattern())) return count;
  if (count != 2 && count != 256 && count != 4096) VEYRA_THROW(err::ShadesNotValid);
  return shadesOfScreen();
}

HRESULT COutputParamSet::SetRasterGraph(int u_inSize, unsigned short* u_pusValues) {
  return guard(__LINE__, [&] {
    // The count is tested before the pointer, so a count of 0 reports IndexOutOfRange even with a
    // null array.
    if (u_inSize <= 0) VEYRA_THROW(err::IndexOutOfRange);
    VEYRA_REQUIRE_IN(u_pusValues);
    // targetShades runs while the arguments are evaluated, before the record is touched. A refused
    // count therefore leaves the old graph in place.
    record_->setRasterGraph(u_inSize, u_pusValues, targetShades(u_inSize));
  });
}

HRESULT COutputParamSet::SetSplinePointsForRaster(unsigned short u_usCount, unsigned short* u_pusPoints) {
  return guard(__LINE__, [&] {
    // A null array is allowed with a count of 0; the assign below then just empties the list.
    if (u_usCount) VEYRA_REQUIRE_IN(u_pusPoints);
    // The count is in points and the vector holds pairs, so 3 points copy 6 values.
    record_->values().splinePoints.assign(u_pusPoints, u_pusPoints + 2 * std::size_t(u_usCount));
  });
}

HRESULT COutputParamSet::GetSplinePointsForRaster(unsigned short* u_pusCount, unsigned short** u_ppusPoints) {
  return guard(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_pusCount);
    VEYRA_REQUIRE_OUT(u_ppusPoints);
    *u_ppusPoints = taskCopy(record_->values().splinePoints);
    *u_pusCount = static_cast<unsigned short>(record_->values().splinePoints.size() / 2);
  });
}

HRESULT COutputParamSet::SetOutputable(char v) {
  // Going through unsigned char stops sign extension: a char of -1 is stored as 255, not 65535.
  record_->values().outputable = static_cast<std::uint16_t>(static_cast<unsigned char>(v));
  return S_OK;
}

HRESULT COutputParamSet::CheckIfOutputable() {
  // The check can clear the flag but not raise it, so a set with flag 0 stays at 0 even when its
  // values are complete.
  record_->checkIfOutputable();
  return S_OK;
}

HRESULT COutputParamSet::GetOutputable(unsigned short* v) {
  return guard(__LINE__, [&] {
    anyFailureAsOutOfMemory(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(v);
      // Reading the flag first runs the check, so this getter can change the record: a flag of 1
      // drops to 0 if a value has become invalid since.
      record_->checkIfOutputable();
      *v = record_->values().outputable;
    });
  });
}

HRESULT COutputParamSet::GetPulsLength(double* v) {
  return guard(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(v);
    *v = record_->pulseLength();
  });
}

HRESULT COutputParamSet::SetPulsLength(double v) {
  // A printer set refuses a pulse length with OutputParamKind, and the guard turns that into a
  // failed result.
  return guard(__LINE__, [&] { record_->setPulseLength(v); });
}

HRESULT COutputParamSet::SetStart(double v) {
  // The record keeps the start between 0 and the repeat width: at a width of 50, -1 becomes 0 and
  // 80 becomes 50. Set the width first.
  record_->setStart(v);
  return S_OK;
}

HRESULT COutputParamSet::SetFocus(double v) {
  // Clamped to the kind's range. A focus of 10 becomes 15 on a printer set, whose range is 15 to
  // 250, and stays 10 on an engraver set.
  record_->setFocus(v);
  return S_OK;
}

// Lets the raw data check itself for the pattern's access before the defaults are taken from it.
HRESULT COutputParamSet::SetDefault() {
  const HRESULT checked = guard(__LINE__, [&] {
    IPattern* p = owner_.pattern();
    VEYRA_REQUIRE_IN(p);
    _EPatternAccess access = PatternAccess_Create;
    VEYRA_CHECK(p->GetPatternAccess(&access), p);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(p->GetRawData(raw.ReleaseAndGetAddressOf()), p);
    if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(raw->Check(access), raw.Get());
  });
  // Leaving here keeps the old values and the old outputable flag, since nothing has been written
  // to the record yet.
  if (FAILED(checked)) return checked;
  return static_cast<IOutputParam*>(this)->SetDefaultFromRawData();
}

HRESULT COutputParamSet::SetDefaultFromRawData() {
  return guard(__LINE__, [&] {
    runDefaults();
    // Must follow runDefaults, which clears the flag. The 1 is provisional: GetOutputable checks
    // again and answers 0 if, for example, the settings gave no circumference.
    record_->values().outputable = 1;
  });
}

HRESULT COutputParamSet::Destroy() { return owner_.destroy(); }

HRESULT COutputParamSet::SetScreenNr(unsigned short v) {
  // Changes the number alone. The stored graph keeps its length, even if the new screen has other
  // shades.
  record_->setScreen(v);
  return S_OK;
}

HRESULT COutputParamSet::SetExtendedRasterParameter(float u_flFormFactor, const QString& u_bstrDotFile) {
  return guard(__LINE__, [&] {
    record_->values().formFactor = u_flFormFactor;
    record_->values().dotFile = u_bstrDotFile;
  });
}

HRESULT COutputParamSet::GetExtendedRasterParameter(float* u_pflFormFactor, QString* u_pbstrDotFile) {
  return guard(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_pflFormFactor);
    VEYRA_REQUIRE_OUT(u_pbstrDotFile);
    *u_pflFormFactor = record_->values().formFactor;
    *u_pbstrDotFile = record_->values().dotFile;
  });
}

HRESULT COutputParamSet::SetDotSize(float u_flMin, float u_flMax) {
  record_->values().minDot = u_flMin;
  record_->values().maxDot = u_flMax;
  return S_OK;
}

HRESULT COutputParamSet::GetDotSize(float* u_pflMin, float* u_pflMax) {
  return guard(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_pflMin);
    VEYRA_REQUIRE_OUT(u_pflMax);
    *u_pflMin = record_->values().minDot;
    *u_pflMax = record_->values().maxDot;
  });
}

HRESULT COutputParamSet::SetMediumType(const QString& u_bstrMedium, double u_dbThickness) {
  return guard(__LINE__, [&] {
    // What is kept depends on the print medium already set. For a name and 2.5, a screen keeps
    // neither, a sleeve keeps the name with thickness 0, and a sleeve on plate keeps both.
    anyFailureAsOutOfMemory(__LINE__, [&] { record_->setMediumType(u_bstrMedium, u_dbThickness); });
  });
}

HRESULT COutputParamSet::GetMediumType(QString* u_pbstrMedium, double* u_pdbThickness) {
  return guard(__LINE__, [&] {
    anyFailureAsOutOfMemory(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_pbstrMedium);
      VEYRA_REQUIRE_OUT(u_pdbThickness);
      *u_pbstrMedium = record_->values().medium;
      *u_pdbThickness = record_->values().thickness;
    });
  });
}

HRESULT COutputParamSet::SetPrintMedium(_EPrintMedium v) {
  record_->setPrintMedium(v);
  return S_OK;
}

HRESULT COutputParamSet::SetFlexoParameter(float u_flDepth, float u_flFirstStep, float u_flPlateau, float u_flAngle,
                                           float u_flDistortionH, float u_flDistortionV) {
  // The record stores the six values by position, and GetFlexoParameter, CopyTo and the defaults
  // rely on the same order. By it the default depth is 0.5 and the default angle 60.
  const float f[6] = {u_flDepth, u_flFirstStep, u_flPlateau, u_flAngle, u_flDistortionH, u_flDistortionV};
  std::copy(f, f + 6, record_->values().flexo);
  return S_OK;
}

HRESULT COutputParamSet::GetFlexoParameter(float* u_pflDepth, float* u_pflFirstStep, float* u_pflPlateau,
                                           float* u_pflAngle, float* u_pflDistortionH, float* u_pflDistortionV) {
  return guard(__LINE__, [&] {
    float* out[6] = {u_pflDepth, u_pflFirstStep, u_pflPlateau, u_pflAngle, u_pflDistortionH, u_pflDistortionV};
    for (int i = 0; i < 6; ++i) {
      // Tested one by one as the loop writes, so a null fourth pointer fails the call after three
      // values have been delivered.
      VEYRA_REQUIRE_OUT(out[i]);
      *out[i] = record_->values().flexo[i];
    }
  });
}

HRESULT COutputParamSet::SetProductionName(const QString& u_bstrCustomer, const QString& u_bstrName) {
  return guard(__LINE__, [&] {
    record_->values().productionCustomer = u_bstrCustomer;
    record_->values().productionName = u_bstrName;
  });
}

HRESULT COutputParamSet::GetProductionName(QString* u_pbstrCustomer, QString* u_pbstrName) {
  return guard(__LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_pbstrCustomer);
    VEYRA_REQUIRE_OUT(u_pbstrName);
    *u_pbstrCustomer = record_->values().productionCustomer;
    *u_pbstrName = record_->values().productionName;
  });
}

HRESULT COutputParamSet::SetScreen(_EScreenType u_eType, unsigned int u_uiMesh) {
  record_->values().screenType = u_eType;
  record_->values().mesh = u_uiMesh;
  return S_OK;
}

}  // namespace veyra::designdata
