// The command of mask_from_polygon_command.h. The plug-in base stores the mask model before
// the run; the run is one RenderPolygon of the mask creator.
#include "engines/quickmask/tests/maskcmd/mask_from_polygon_command.h"

#include <atomic>
#include <cstring>

#include <QCoreApplication>
#include <QTimer>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/mask_creator.h"
#include "framework/interfaces/raw_data.h"
#include "framework/plugin/plugin_impl.h"
#include "platform/class_table.h"
#include "platform/plugin_entry.h"

namespace veyra::quickmasktest {

class CMaskFromPolygonCommand final : public CPlugInImpl, public IMaskFromPolygonCommand {
 public:
  CMaskFromPolygonCommand() : CPlugInImpl({301, 101, 102, 103, 104}) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInImpl::AddRef(); }
  ULONG Release() override { return CPlugInImpl::Release(); }
  bool QueryCommandInterface(REFIID riid, void** ppv) override {
    if (riid != iid_of<IMaskFromPolygonCommand>()) return false;
    *ppv = static_cast<IMaskFromPolygonCommand*>(this);
    return true;
  }

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  // No dialog: picking it renders the mask once the start has returned.
  HRESULT DoUI(_EUIJob job) override {
    VEYRA_COM_TRY
    DoUIBase(job);
    if (job != UIJob_Create) return S_OK;
    const ComPtr<CMaskFromPolygonCommand> self(this);
    QTimer::singleShot(0, QCoreApplication::instance(), [self] { self->OnDlgOk(); });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT IsThreadsafe(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT UpdateParameter() override { return S_OK; }
  HRESULT LoadParameter() override { return S_OK; }
  HRESULT GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* mode) override {
    *mode = UpdateMode_All;
    return S_OK;
  }

  int GetModuleNumber() override { return kMaskFromPolygonNr; }
  QString GetJobName() override { return QStringLiteral("Mask from polygon"); }
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return package == currentPackage() && model == maskModelOf(sourceDesign().Get(), package);
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override { return IsModelSelected(package, model); }
  void OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char* data, int size) override {
    if (event != ObserverEvent_ThreadTerminated || !data || size != int(sizeof(_ThreadTerminatedRecord))) return;
    _ThreadTerminatedRecord r;
    std::memcpy(&r, data, sizeof r);
    lastError_ = r.boError;
    lastId_ = r.uiCmdID;
  }
  void ReleaseRunResources() override { ReleasePattern(); }

  void Run(bool) override {
    const ComPtr<IPattern> design = sourceDesign();
    VEYRA_REQUIRE_IN(design.Get());
    const unsigned short package = currentPackage();
    const int model = maskModelOf(design.Get(), package);
    if (model < 0) VEYRA_THROW(CVeyraException::Unexpected);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
    double resX = 0, resY = 0;
    VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
    auto star = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
    auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
    VEYRA_CHECK(star->SetRes(resX, resY), star.Get());
    VEYRA_CHECK(pair->SetRes(resX, resY), pair.Get());
    for (const auto& p : kStarPoints) {
      VEYRA_CHECK(pair->SetFP(p[0], p[1]), pair.Get());
      VEYRA_CHECK(star->AddPoint(pair.Get()), star.Get());
    }
    auto creator = createInstance<IMaskCreator>(CLSID_MaskCreator);
    VEYRA_REQUIRE_IN(creator.Get());
    const auto ended = [](IMaskCreator* c) {
      c->Destroy();
      ComPtr<IFinalDestroy> end;
      if (SUCCEEDED(c->GetFinalDestroy(end.ReleaseAndGetAddressOf())) && end) end->FinalDestroy();
    };
    struct End {
      IMaskCreator* c;
      void (*f)(IMaskCreator*);
      ~End() { f(c); }
    } end{creator.Get(), ended};
    VEYRA_CHECK(creator->SetDstModel(design.Get(), package, static_cast<unsigned short>(model)), creator.Get());
    VEYRA_CHECK(creator->RenderPolygon(star.Get(), kStarSoft, SubMaskOperation_Replace, 255, PolygonMaskDirection_Both,
                                       -1, -1, nullptr, 0),
                creator.Get());
  }

  unsigned int lastTerminatedId() override { return lastId_; }
  int lastTerminatedError() override { return lastError_; }

 private:
  unsigned short currentPackage() {
    const ComPtr<IPattern> design = sourceDesign();
    unsigned short package = 0;
    if (design) VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
    return package;
  }

  std::atomic<unsigned int> lastId_{kNoCmdID};
  std::atomic<int> lastError_{-1};
};

}  // namespace veyra::quickmasktest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::quickmasktest::CMaskFromPolygonCommand, FENCEMARK_MASK_COMMAND_CLSID,
                                        "FencemarkTest.MaskFromPolygon.1", "FencemarkTest.MaskFromPolygon", "Function"))
