// The inner set's ITagObject over its record, and the copy of a set into another through
// the target's own rules.
#include <cstring>

#include "document/designdata/output/output_param.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// Passes the ITagObject calls to the set's record and copies the set into another IOutputParam.
// Loading fills the same record that the IOutputParam getters read, so loaded values show there at
// once. Exceptions from the record's stream work end in guard and come back as failed results.
// CopyTo uses the target's public setters, so the target's own kind, screen and clamps decide what
// arrives, and the order of the calls matters.
template <class T, class V>
HRESULT getField(T* out, V value) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

// Returns the pointer so that the test can stand inside an argument list. It throws on null, so it
// has to be called inside a guard.
CBinFileArchiver* requireArchiver(CBinFileArchiver* a) {
  VEYRA_REQUIRE_IN(a);
  return a;
}

}  // namespace

HRESULT COutputParamSet::SetMainID_COM(short v) {
  record_->SetMainID(v);
  return S_OK;
}
HRESULT COutputParamSet::UpdateMainID_COM(short v) {
  record_->UpdateMainID(v);
  return S_OK;
}
HRESULT COutputParamSet::SetSubID_COM(short v) {
  record_->SetSubID(v);
  return S_OK;
}
HRESULT COutputParamSet::SetVersion_COM(short v) {
  // Guarded, unlike the neighbouring setters, so an exception from SetVersion becomes a failed
  // result.
  return guard(__LINE__, [&] { record_->SetVersion(v); });
}
HRESULT COutputParamSet::SetLength_COM(std::uint64_t v) {
  record_->SetLength(v);
  return S_OK;
}
HRESULT COutputParamSet::GetMainID_COM(short* p) { return getField(p, record_->GetMainID()); }
HRESULT COutputParamSet::GetSubID_COM(short* p) { return getField(p, record_->GetSubID()); }
HRESULT COutputParamSet::GetVersion_COM(short* p) { return getField(p, record_->GetVersion()); }
HRESULT COutputParamSet::GetLength_COM(std::uint64_t* p) { return getField(p, record_->GetLength()); }
HRESULT COutputParamSet::GetTagLength_COM(unsigned int* p) { return getField(p, record_->GetTagLength()); }

HRESULT COutputParamSet::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  return guard(__LINE__, [&] { record_->SaveTagObj(requireArchiver(a), v); });
}
HRESULT COutputParamSet::LoadTagObj_COM(CBinFileArchiver* a) {
  // A stored graph must match the shades of this set's screen. Loading 256 entries for a
  // 4096-shade screen fails with GraphSizeMismatch; nothing is converted here.
  return guard(__LINE__, [&] { record_->LoadTagObj(requireArchiver(a)); });
}
HRESULT COutputParamSet::GetDeepSavedBytes_COM(std::uint64_t* u_pui64Bytes, _EVersionToSave v) {
  int form = 0;  // read as a plain number: callers pass values outside the enumeration
  // Copies as many bytes as an int has, so the enumeration must not be narrower than int.
  std::memcpy(&form, &v, sizeof form);
  return guard(__LINE__, [&] {
    // An unknown form succeeds and leaves the output untouched, even a null pointer, because the
    // pointer is tested afterwards. Callers should give their variable a start value.
    if (form != VersionToSave_Current && form != VersionToSave_3_00) return;
    VEYRA_REQUIRE_OUT(u_pui64Bytes);
    *u_pui64Bytes = form == VersionToSave_Current ? record_->GetDeepSavedBytes() : record_->GetDeepSavedBytes_3_00();
  });
}
HRESULT COutputParamSet::LoadTagObjFrom_COM(CBinFileArchiver* a, std::uint64_t position) {
  return guard(__LINE__, [&] { record_->LoadTagObjFrom(requireArchiver(a), position); });
}
HRESULT COutputParamSet::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  return guard(__LINE__, [&] { record_->SaveTagObjAt(requireArchiver(a), position, v); });
}
HRESULT COutputParamSet::LookFor_COM(CBinFileArchiver* a, char before) {
  // The cast keeps a negative char from reaching the record as a negative number: -1 arrives as
  // 255.
  return guard(__LINE__, [&] { record_->LookFor(requireArchiver(a), static_cast<unsigned char>(before)); });
}
HRESULT COutputParamSet::LookForAndLoad_COM(CBinFileArchiver* a, short mainID, short subID, short version) {
  return guard(__LINE__, [&] { record_->LookForAndLoad(requireArchiver(a), mainID, subID, version); });
}
HRESULT COutputParamSet::SaveTag_COM(CBinFileArchiver* a) {
  return guard(__LINE__, [&] { record_->SaveTag(requireArchiver(a)); });
}
HRESULT COutputParamSet::FastLoadTagObj_COM(CBinFileArchiver* a) {
  return guard(__LINE__, [&] { record_->FastLoadTagObj(requireArchiver(a)); });
}
HRESULT COutputParamSet::ExtractAsTagXML_COM(CXMLFileArchiver*, unsigned short, _XMLTagID*) { return S_OK; }

// Stops at the first call the target refuses. Values handed over before that stay in the target,
// as there is no rollback.
HRESULT COutputParamSet::CopyTo(IOutputParam* u_pTarget) {
  return guard(__LINE__, [&] {
    VEYRA_REQUIRE_IN(u_pTarget);
    IOutputParam* t = u_pTarget;
    const OutputParamValues& v = record_->values();
    VEYRA_CHECK(t->SetRasterParameter(v.rasterAngle, v.rasterSize, v.rasterMode, v.rasterCorrection, v.rasterLevel), t);
    int size = 0;
    unsigned short* graph = nullptr;
    // The own getter supplies a writable copy, which the target's non-const parameter needs.
    VEYRA_CHECK(GetRasterGraph(&size, &graph), static_cast<IOutputParam*>(this));
    // Frees the copy on leaving the lambda, also when one of the later checks throws.
    const std::unique_ptr<unsigned short, void (*)(void*)> ownedGraph(graph, CoTaskMemFree);
    // The target converts to its own screen: 256 entries arrive as 4096 on a 4096-shade screen. A
    // source with an empty graph ends the copy here, since a count of 0 is refused.
    VEYRA_CHECK(t->SetRasterGraph(size, graph), t);
    VEYRA_CHECK(t->SetRasterGraphMode(v.graphMode), t);
    std::vector<unsigned short> points(v.splinePoints.begin(), v.splinePoints.end());
    // The count is in points, half the number of values. With no points the data pointer may be
    // null, which the target accepts for a count of 0.
    VEYRA_CHECK(t->SetSplinePointsForRaster(static_cast<unsigned short>(points.size() / 2), points.data()), t);
    VEYRA_CHECK(t->SetOutputable(static_cast<char>(v.outputable)), t);
    VEYRA_CHECK(t->SetNrOfOutputs(v.nrOfOutputs), t);
    VEYRA_CHECK(t->SetCAMMeshlow(v.camOpenArea), t);
    VEYRA_CHECK(t->SetRepeatsInCircumference(v.repeatsInCircumference), t);
    VEYRA_CHECK(t->SetCircumference(v.circumference), t);
    VEYRA_CHECK(t->SetRepeatWidth(v.repeatWidth), t);
    VEYRA_CHECK(t->SetRepeatHeight(v.repeatHeight), t);
    VEYRA_CHECK(t->SetDrop(v.drop), t);
    VEYRA_CHECK(t->SetDropKind(_EDropKind(v.dropKind)), t);
    VEYRA_CHECK(t->SetHRes(v.hres), t);
    VEYRA_CHECK(t->SetVRes(v.vres), t);
    VEYRA_CHECK(t->SetWidth(v.width), t);
    VEYRA_CHECK(t->SetHeight(v.height), t);
    // Comes after the repeat width, because the target limits the start to the width it holds at
    // that moment. Set earlier, a valid start could be cut to the target's old width.
    VEYRA_CHECK(t->SetStart(v.start), t);
    // The target clamps again by its own kind, so an engraver's focus of 10 arrives in a printer
    // set as 15.
    VEYRA_CHECK(t->SetFocus(v.focus), t);
    VEYRA_CHECK(t->SetSpeed(v.speed), t);
    VEYRA_CHECK(t->SetPower(v.power), t);
    VEYRA_CHECK(t->SetTime(v.time), t);
    // The source's kind decides whether the call is made. An engraver copied into a printer set
    // ends here with OutputParamKind, with the time already copied and the start positions not. A
    // printer source skips the call and leaves the target's pulse length alone.
    if (record_->rules().answersPulseLength) VEYRA_CHECK(t->SetPulsLength(v.pulseLength), t);
    VEYRA_CHECK(t->SetStartPositionX(v.startX), t);
    VEYRA_CHECK(t->SetStartPositionY(v.startY), t);
    VEYRA_CHECK(t->SetExtendedRasterParameter(v.formFactor, v.dotFile), t);
    VEYRA_CHECK(t->SetDotSize(v.minDot, v.maxDot), t);
    // The target's media rules depend on its print medium: set it before the medium.
    VEYRA_CHECK(t->SetPrintMedium(v.printMedium), t);
    VEYRA_CHECK(t->SetMediumType(v.medium, v.thickness), t);
    VEYRA_CHECK(t->SetEngravingMode(v.engravingMode), t);
    VEYRA_CHECK(t->SetFlexoParameter(v.flexo[0], v.flexo[1], v.flexo[2], v.flexo[3], v.flexo[4], v.flexo[5]), t);
    VEYRA_CHECK(t->SetOutputMode(v.outputMode), t);
  });
}

}  // namespace veyra::designdata
