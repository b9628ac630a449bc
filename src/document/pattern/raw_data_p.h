#pragma once
// The raw data component: the geometry record of one design, kept by two coordinates (X
// the width, Y the height) with the drop, the identifications and the job size. Its events
// go to the observers of its pattern; it observes the pattern to let it go when the
// pattern is destroyed.
#include <QString>
#include <array>
#include <functional>
#include <mutex>

#include "document/models/tag_object_frame.h"
#include "document/pattern/pattern_apartment.h"
#include "document/pattern/raw_data_record_p.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::pattern {

class CRawData
    : public ComObject<CRawData, IRawData, CQVErrorImpl, CObserverImpl<CRawData>, CTagObjectFrame<CRawData>> {
 public:
  static constexpr short kMainID = 16984;
  static constexpr short kSubID = 0;
  static constexpr short kBackgroundSubID = 10;

  CRawData();
  // The coordinates; a failure is the creation's answer. Ends with the self references.
  HRESULT init();
  // From here on only FinalDestroy ends the object.
  void holdSelfReferences() { holdSelf(); }

  // IRawData
  HRESULT GetResX(double* u_pdbResX) override;
  HRESULT SetResX(double u_dbResX) override;
  HRESULT GetResY(double* u_pdbResY) override;
  HRESULT SetResY(double u_dbResY) override;
  HRESULT GetWidthmm(double* u_pdbWidthmm) override;
  HRESULT SetWidthmm(double u_dbWidth, char u_boAdaptDrop) override;
  HRESULT GetHeightmm(double* u_pdbHeightmm) override;
  HRESULT SetHeightmm(double u_dbHeight, char u_boAdaptDrop) override;
  HRESULT GetDropmm(double* u_pdbDropmm) override;
  HRESULT SetDropmm(double u_dbDrop) override;
  HRESULT GetDropKind(_EDropKind* u_peDropKind) override;
  HRESULT SetDropKind(_EDropKind eDropKind) override;
  HRESULT GetWidthPixel(unsigned int* u_puiWidth) override;
  HRESULT SetWidthPixel(unsigned int u_uiWidth, char u_boAdaptDrop) override;
  HRESULT GetHeightPixel(unsigned int* u_puiHeight) override;
  HRESULT SetHeightPixel(unsigned int u_uiHeight, char u_boAdaptDrop) override;
  HRESULT GetDropPixel(int u_inRepeat, int* u_pinDrop) override;
  HRESULT GetAspectRatioX(unsigned int u_uiSizeX, unsigned int u_uiSizeY, unsigned int* u_puiRationX) override;
  HRESULT GetAspectRatioY(unsigned int u_uiSizeX, unsigned int u_uiSizeY, unsigned int* u_puiRationY) override;
  HRESULT HasFixedShading(char* u_pboFixShading) override;
  HRESULT SetFixedShading(char u_boFixShading) override;
  HRESULT GetDescription(QString* u_pbstrDescription) override;
  HRESULT SetDescription(const QString& u_bstrDescription) override;
  HRESULT GetIdentification(QString* u_pbstrIdentification) override;
  HRESULT SetIdentification(const QString& u_bstrIdentification) override;
  HRESULT SetProjectIdentification(GUID u_ProjectIdentication) override;
  HRESULT GetProjectIdentification(GUID* u_pProjectIdentication) override;
  HRESULT CopyTo(IRawData* u_ppRawData) override;
  HRESULT Clone(IRawData** u_ppRawData) override;
  HRESULT SetSizePixelCalcDrop(unsigned int u_uiWidth, unsigned int u_uiHeight, char u_boAdaptDrop) override;
  HRESULT SetSizemmCalcDrop(double u_dbWidth, double u_dbHeight, char u_boAdaptDrop) override;
  HRESULT SetPixelCalcDrop(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbResX, double u_dbResY,
                           char u_boAdaptDrop) override;
  HRESULT SetmmCalcDrop(double u_dbWidth, double u_dbHeight, double u_dbResX, double u_dbResY,
                        char u_boAdaptDrop) override;
  HRESULT SetAllPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, _EDropKind u_eDropKind,
                      double u_dbResX, double u_dbResY) override;
  HRESULT SetAllmm(double u_dbWidth, double u_dbHeight, double u_dbDrop, _EDropKind u_eDropKind, double u_dbResX,
                   double u_dbResY) override;
  HRESULT Check(_EPatternAccess u_ePatternAccess) override;
  HRESULT SetPattern(IPattern* u_pIPattern) override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** pDestroy) override;
  HRESULT Destroy() override;
  HRESULT ChangeFileIdentification() override;
  HRESULT GetFileIdentification(GUID* u_pFileIdentication) override;
  HRESULT SetVersionOfBackgroundStructure() override;
  HRESULT SetResolutionFactor(double u_dbResFactor) override;
  HRESULT GetResolutionFactor(double* u_pdbResFactor) override;
  HRESULT SetJobSizeMode(_EJobSizeMode u_eJobSizeMode) override;
  HRESULT GetJobSizeMode(_EJobSizeMode* u_peJobSizeMode) override;
  HRESULT SetJobSize(double u_dbX, double u_dbY, double u_dbWidth, double u_dbHeight) override;
  HRESULT GetJobSize(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) override;
  HRESULT AdaptJobSizeParam(_EJobSizeMode u_eJobSizeMode, double u_dbX, double u_dbY, double u_dbWidth,
                            double u_dbHeight) override;

  // IObserverSink: only the destroy notice of the owning pattern matters.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The record.
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;

 private:
  enum class Axis { X, Y };
  // An interface method's body under the lock and the boundary's catch.
  template <class F>
  HRESULT locked(int line, F&& f);
  // Every value a rejected several-value change puts back.
  struct Snapshot {
    double resX, resY, widthmm, heightmm, drop;
    _EDropKind kind;
    std::array<double, 4> job;
  };

  ICoordinate* coord(Axis a) const { return a == Axis::X ? x_.Get() : y_.Get(); }
  double mm(Axis a) const;
  int pixels(Axis a) const;
  double res(Axis a) const;
  // The steps of the one-size setters after the coordinate changed.
  void followSize(Axis a, double newmm, double oldmm, bool adapt);
  void setSizemm(Axis a, double value, bool adapt);
  void setSizePixel(Axis a, unsigned int value, bool adapt);
  void setRes(Axis a, double value);
  int dropPixel(int repeat) const;
  Snapshot snapshot() const;
  void restore(const Snapshot& s);
  void setJobToRepeat();
  bool backgroundForm() const { return GetSubID() == kBackgroundSubID; }
  CurrentBody currentBody();
  void applyCurrentBody(const CurrentBody& b);
  void loadLegacy(CBinFileArchiver* a);
  void makeFileIdentificationIfNeeded();

  // Events go to the pattern's observers; nothing is sent without a pattern.
  void informPattern(_EObserverEvent e, const void* data = nullptr, int size = 0);
  void informDropChanged();
  void setPatternModified();
  void updateContainersDrop();
  // Runs change on a clone, then copies the clone here; a failure leaves this untouched.
  void changeOnClone(const std::function<void(IRawData*)>& change);
  // A raw data of this class holding this one's values (as CopyTo gives them).
  ComPtr<CRawData> makeClone();
  bool fixedShading() const;

  mutable std::recursive_mutex mutex_;
  ComPtr<ICoordinate> x_;
  ComPtr<ICoordinate> y_;
  _EDropKind dropKind_ = DropKind_Side;
  double drop_ = 0.0;
  GUID project_;
  GUID file_;
  QString identification_;
  QString description_;
  QString shading_;
  ComPtr<IPattern> pattern_;
  double resFactor_ = 1.0;
  short backgroundVersion_ = kRecordVersion;
  _EJobSizeMode jobMode_ = JobSizeMode_SingleRepeat;
  std::array<double, 4> job_{};  // x, y, width, height in millimetres
  LegacyValues legacy_;
  ModuleLock moduleLock_;  // the library stays in use while the object lives
};

}  // namespace veyra::pattern
