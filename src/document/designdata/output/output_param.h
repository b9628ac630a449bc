/*
 * Splits an output parameter object in two: a component that owns the parts and takes part in
 * observing, and a set inside it that carries the parameter and tag methods. The component holds
 * the set, the design and the observer connections of the screen, while the set reaches back
 * through a plain reference. Work on the set can be wrapped in guard, which reports through the
 * component, and the values themselves are kept, limited and stored by the record. The number of
 * shades links the parts, because it fixes the size of the record's raster graph.
 */
#pragma once
// The output parameter component of a screen: identity, creation, error records and the
// observer part, with one inner set of the kind chosen at creation that answers
// IOutputParam and ITagObject and counts its references on the component.
#include <functional>
#include <memory>

#include "document/designdata/output/output_param_record.h"
#include "framework/interfaces/output_param.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::designdata {

// The set refers to the component and the component owns the set, so one of the two has to be
// declared ahead.
class COutputParam;

// The file name failures of the component are recorded under.
inline constexpr const char* kOutputParamFile = "OutputParam";

class COutputParamSet : public IOutputParam, public ITagObject {
 public:
  // The record accepts 2, 256 or 4096 shades and throws for any other count.
  COutputParamSet(COutputParam& owner, OutputKind kind, unsigned short screen, unsigned short shades);

  // The two interface bases are separate parts of the object, so a pointer has to be converted to
  // the base that was asked for before it goes into ppv.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // Dereferences record_ without a test, so the record must exist by the time this is called.
  COutputParamRecord& record() { return *record_; }
  // The owning screen record answers the screen's shades itself while it exists, also while
  // it is being read and its design does not list it yet; without it the design answers.
  void setShadesSource(std::function<unsigned short()> source) { shadesSource_ = std::move(source); }

  // IOutputParam
  HRESULT SetRasterParameter(double u_dbAngle, double u_dbSize, _ERasterMode u_eMode, _ERasterCorr u_eCorr,
                             double u_dbLevel) override;
  HRESULT GetRasterAngle(double* v) override;
  HRESULT GetRasterSize(double* v) override;
  HRESULT GetRasterCorrection(_ERasterCorr* v) override;
  // The record caps the level by the size of its graph, so the value read back can be lower than
  // the one set.
  HRESULT GetRasterLevel(double* v) override;
  HRESULT GetRasterMode(_ERasterMode* v) override;
  HRESULT GetRasterGraph(int* u_pinSize, unsigned short** u_ppusValues) override;
  HRESULT SetDefaultRasterGraph(int u_inSize) override;
  // The record fits the values to the shades it is given: 256 values for 4096 shades are each
  // repeated 16 times, and the first entry becomes 0.
  HRESULT SetRasterGraph(int u_inSize, unsigned short* u_pusValues) override;
  HRESULT SetRasterGraphMode(_ERasterGraphMode v) override;
  HRESULT GetRasterGraphMode(_ERasterGraphMode* v) override;
  // In the record a point is two values in a row, so 5 points take 10 values and are stored with a
  // count of 5.
  HRESULT SetSplinePointsForRaster(unsigned short u_usCount, unsigned short* u_pusPoints) override;
  HRESULT GetSplinePointsForRaster(unsigned short* u_pusCount, unsigned short** u_ppusPoints) override;
  HRESULT SetCAMMeshlow(double v) override;
  HRESULT GetCAMMeshlow(double* v) override;
  HRESULT SetOutputable(char v) override;
  // The record's check can only take the outputable flag away; values that pass leave it as it
  // was.
  HRESULT CheckIfOutputable() override;
  HRESULT GetOutputable(unsigned short* v) override;
  HRESULT GetNrOfOutputs(unsigned int* v) override;
  HRESULT SetNrOfOutputs(unsigned int v) override;
  HRESULT GetRepeatsInCircumference(unsigned int* v) override;
  HRESULT GetCircumference(double* v) override;
  HRESULT GetRepeatWidth(double* v) override;
  HRESULT GetRepeatHeight(double* v) override;
  HRESULT GetDrop(double* v) override;
  HRESULT GetDropKind(_EDropKind* v) override;
  HRESULT GetHRes(double* v) override;
  HRESULT GetVRes(double* v) override;
  HRESULT GetWidth(double* v) override;
  HRESULT GetHeight(double* v) override;
  HRESULT GetStart(double* v) override;
  HRESULT GetSpeed(double* v) override;
  HRESULT GetFocus(double* v) override;
  HRESULT GetPower(double* v) override;
  // The record throws for a kind whose rules do not answer a pulse length, and its setter keeps
  // the same rule.
  HRESULT GetPulsLength(double* v) override;
  HRESULT GetOutputMode(_EOutputMode* v) override;
  HRESULT GetTime(unsigned int* v) override;
  HRESULT SetRepeatsInCircumference(unsigned int v) override;
  HRESULT SetCircumference(double v) override;
  HRESULT SetRepeatWidth(double v) override;
  HRESULT SetRepeatHeight(double v) override;
  HRESULT SetDrop(double v) override;
  HRESULT SetDropKind(_EDropKind v) override;
  HRESULT SetHRes(double v) override;
  HRESULT SetVRes(double v) override;
  HRESULT SetWidth(double v) override;
  HRESULT SetHeight(double v) override;
  HRESULT SetStart(double v) override;
  HRESULT SetSpeed(double v) override;
  HRESULT SetFocus(double v) override;
  HRESULT SetPower(double v) override;
  HRESULT SetPulsLength(double v) override;
  HRESULT SetOutputMode(_EOutputMode v) override;
  HRESULT SetTime(unsigned int v) override;
  HRESULT SetStartPositionX(double v) override;
  HRESULT SetStartPositionY(double v) override;
  HRESULT GetStartPositionX(double* v) override;
  HRESULT GetStartPositionY(double* v) override;
  HRESULT SetDefault() override;
  HRESULT SetDefaultFromRawData() override;
  HRESULT CopyTo(IOutputParam* u_pTarget) override;
  HRESULT Destroy() override;
  HRESULT SetScreenNr(unsigned short v) override;
  HRESULT SetExtendedRasterParameter(float u_flFormFactor, const QString& u_bstrDotFile) override;
  HRESULT GetExtendedRasterParameter(float* u_pflFormFactor, QString* u_pbstrDotFile) override;
  HRESULT SetDotSize(float u_flMin, float u_flMax) override;
  HRESULT GetDotSize(float* u_pflMin, float* u_pflMax) override;
  HRESULT SetMediumType(const QString& u_bstrMedium, double u_dbThickness) override;
  HRESULT GetMediumType(QString* u_pbstrMedium, double* u_pdbThickness) override;
  HRESULT SetEngravingMode(_EEngravingMode v) override;
  HRESULT GetEngravingMode(_EEngravingMode* v) override;
  HRESULT SetPrintMedium(_EPrintMedium v) override;
  HRESULT GetPrintMedium(_EPrintMedium* v) override;
  HRESULT SetFlexoParameter(float u_flDepth, float u_flFirstStep, float u_flPlateau, float u_flAngle,
                            float u_flDistortionH, float u_flDistortionV) override;
  HRESULT GetFlexoParameter(float* u_pflDepth, float* u_pflFirstStep, float* u_pflPlateau, float* u_pflAngle,
                            float* u_pflDistortionH, float* u_pflDistortionV) override;
  // The customer comes first here, but the stored body has the name first, each in a field of 32
  // characters.
  HRESULT SetProductionName(const QString& u_bstrCustomer, const QString& u_bstrName) override;
  HRESULT GetProductionName(QString* u_pbstrCustomer, QString* u_pbstrName) override;
  HRESULT SetScreen(_EScreenType u_eType, unsigned int u_uiMesh) override;
  HRESULT GetScreenType(_EScreenType* v) override;
  HRESULT GetMesh(unsigned int* v) override;
  HRESULT SetEngravingDepth(float v) override;
  HRESULT GetEngravingDepth(float* v) override;

  // ITagObject: the record's tag, taking no lock.
  HRESULT SetMainID_COM(short u_shMainID) override;
  // The 64 bit length flag in the main ID also selects the stored form: with it the record writes
  // the current body, without it the legacy body.
  HRESULT UpdateMainID_COM(short u_shUse64BitLength) override;
  HRESULT SetSubID_COM(short u_shSubID) override;
  // loadCurrent picks the blocks it reads by this version, so it must be the stored one at that
  // moment. After loading, the record sets its own version.
  HRESULT SetVersion_COM(short u_shVersion) override;
  // loadCurrent takes the end of the body from this length and checks stored counts against it.
  HRESULT SetLength_COM(std::uint64_t u_ui64Length) override;
  HRESULT GetMainID_COM(short* p) override;
  HRESULT GetSubID_COM(short* p) override;
  HRESULT GetVersion_COM(short* p) override;
  HRESULT GetLength_COM(std::uint64_t* p) override;
  HRESULT GetTagLength_COM(unsigned int* p) override;
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  HRESULT LoadTagObj_COM(CBinFileArchiver* a) override;
  HRESULT GetDeepSavedBytes_COM(std::uint64_t* u_pui64Bytes, _EVersionToSave v) override;
  HRESULT LoadTagObjFrom_COM(CBinFileArchiver* a, std::uint64_t position) override;
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;
  HRESULT LookFor_COM(CBinFileArchiver* a, char before) override;
  // With no lock taken, the variant for unlocked use can simply forward; the ones below do the
  // same.
  HRESULT LookFor_COM_NonThreadSafe(CBinFileArchiver* a, char before) override { return LookFor_COM(a, before); }
  HRESULT LookForAndLoad_COM(CBinFileArchiver* a, short mainID, short subID, short version) override;
  HRESULT LookForAndLoad_COM_NonThreadSafe(CBinFileArchiver* a, short mainID, short subID, short version) override {
    return LookForAndLoad_COM(a, mainID, subID, version);
  }
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT LoadTagObj_COM_NonThreadSafe(CBinFileArchiver* a) override { return LoadTagObj_COM(a); }
  HRESULT SaveTag_COM(CBinFileArchiver* a) override;
  HRESULT FastLoadTagObj_COM(CBinFileArchiver* a) override;
  HRESULT ExtractAsTagXML_COM(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;

 private:
  template <class Body>
  HRESULT guard(int line, Body&& body) noexcept;
  unsigned short shadesOfScreen();
  int targetShades(int count);
  void runDefaults();

  // Not counted: the component owns this set and so outlives it, and a counted reference back
  // would keep both alive for good.
  COutputParam& owner_;
  std::unique_ptr<COutputParamRecord> record_;
  std::function<unsigned short()> shadesSource_;
};

// The error base sits here and not on the set, so that guard can hand the component to comGuard
// for failures inside the set.
class COutputParam : public ComObject<COutputParam, CQVErrorImpl, CObserverImpl<COutputParam>, IVeyraCreate> {
 public:
  COutputParam();
  ~COutputParam() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // Borrowed, with no reference added: it is good only while pattern_ holds the design, and null
  // when there is none. The design functions refuse a null pattern with an error.
  IPattern* pattern() const { return pattern_.Get(); }
  // Ends the set: informs its observers, then leaves the design.
  HRESULT destroy();
  // Can be null, and ownership stays with the component.
  COutputParamSet* set() const { return set_.get(); }

 private:
  void leavePattern();
  void leaveScreenRecord();
  // An exception leaving this would end the process, so whatever it calls must have its failures
  // caught inside.
  void unregister() noexcept;

  // The zeros are starting values only; a record cannot be built with 0 shades.
  unsigned short kind_ = 0, screen_ = 0, shades_ = 0;
  // Members go in reverse order, so the references below are released before the set is. Nothing
  // run by the set's destruction may count on pattern().
  std::unique_ptr<COutputParamSet> set_;
  ComPtr<IPattern> pattern_;
  ComPtr<IObserving> screenObserving_;
  ComPtr<IObserverSink> screenSink_;
};

// Defined down here because the component must be a complete type where owner_ is handed on. An
// exception that got past comGuard would end the process.
template <class Body>
HRESULT COutputParamSet::guard(int line, Body&& body) noexcept {
  return comGuard(owner_, kOutputParamFile, line, std::forward<Body>(body));
}

}  // namespace veyra::designdata
