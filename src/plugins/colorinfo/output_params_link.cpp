// The output and simulation parameter windows of the command's screens: each component is made
// by class id on first use, and its results come back through the command's callback as jobs 37
// and 38 (output) or 52 and 53 (simulation), run as every edit of the window is.
#include "color_info_modifier.h"
#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/simulation_param_plugin.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::colorinfo {
namespace {

// Both parameter windows hand their results to the command through this one callback. The Set
// methods only record: each requires its structure pointers to be non-null and then passes
// recordJob a lambda that writes the job. Nothing is run until FireOnOK. The lambdas capture the
// parameters by reference, so they are valid only until the method that made them returns.
class CColorInfoModifierCB : public ComObject<CColorInfoModifierCB, IColorInfoModifierCB, CQVErrorImpl> {
 public:
  explicit CColorInfoModifierCB(CColorInfoModifier& command) : command_(command) {}
  // Takes no values of its own: what runs is the job the command has recorded through one of the
  // Set methods.
  HRESULT FireOnOK() override {
    VEYRA_COM_TRY
    command_.RunRecordedJob(nullptr, CmdMode_Background);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetBrevannic(unsigned short screen, char useProdCalib, const QString& customer, const QString& calibration,
                       _ETypeOfOutputDevice device, const _SimpleBrevannicStruct* output,
                       const _SimpleRasterParameterStruct* raster) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(output);
    VEYRA_REQUIRE_IN(raster);
    // Both structures are dereferenced inside the lambda, so the null checks must stay ahead of
    // this call.
    command_.recordJob([&](CColorInfoJobRecorder& r) {
      // The cast keeps the flag's byte as it is where char is signed: -1 is recorded as 255.
      r.RecordJob37(screen, static_cast<unsigned char>(useProdCalib), customer, calibration, device, *output, *raster);
    });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetBrevannicOfAllScreensInPackage(unsigned short package, char useProdCalib, const QString& customer,
                                            const QString& calibration, _ETypeOfOutputDevice device,
                                            const _SimpleBrevannicStruct* output,
                                            const _SimpleRasterParameterStruct* raster) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(output);
    VEYRA_REQUIRE_IN(raster);
    // Job 38 carries the same values as job 37, with a package number in the place of the screen
    // number.
    command_.recordJob([&](CColorInfoJobRecorder& r) {
      r.RecordJob38(package, static_cast<unsigned char>(useProdCalib), customer, calibration, device, *output, *raster);
    });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetSimulationParameter(unsigned short screen, const QString& customer, const QString& simulation,
                                 const QString& device, double resolution, int spotSizeFactor,
                                 const _SimpleSimulationParameterStruct* values) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(values);
    // The device is a text here, where the output jobs pass an _ETypeOfOutputDevice, and there is
    // one structure to check instead of two.
    command_.recordJob([&](CColorInfoJobRecorder& r) {
      r.RecordJob52(screen, customer, simulation, device, resolution, spotSizeFactor, *values);
    });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT SetSimulationParameterOfAllScreensInPackage(unsigned short package, const QString& customer,
                                                      const QString& simulation, const QString& device,
                                                      double resolution, int spotSizeFactor,
                                                      const _SimpleSimulationParameterStruct* values) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(values);
    // Job 53 is job 52 with a package number in the place of the screen number.
    command_.recordJob([&](CColorInfoJobRecorder& r) {
      r.RecordJob53(package, customer, simulation, device, resolution, spotSizeFactor, *values);
    });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  // A plain reference that does not keep the command alive: this object may be called only while
  // the command exists.
  CColorInfoModifier& command_;  // owns the components that hold this callback
};

}  // namespace

// Null when there is no host view or the view gives no pipeline. Neither is an error: the callers
// then leave out SetRenderPipeline and the component goes on without a new one.
ComPtr<IRenderPipeline> CColorInfoModifier::viewPipeline() {
  ComPtr<IRenderPipeline> pipeline;
  if (const ComPtr<IVeyraView> view = HostView(); view)
    if (FAILED(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()))) pipeline = nullptr;
  return pipeline;
}

// One callback serves both windows, made when the first of them needs it. The returned pointer is
// borrowed: outputCallback_ holds the reference until releaseOutputParams clears it.
IColorInfoModifierCB* CColorInfoModifier::parameterCallback() {
  if (!outputCallback_) outputCallback_ = makeComObject<CColorInfoModifierCB>(*this);
  return outputCallback_.Get();
}

// Made with the docked window, as the output parameter component is, so that the pages' current
// screen reaches it before it is first opened; false when the component is not installed.
bool CColorInfoModifier::makeSimulationParams() {
  // A component that exists is not set up again, so a later change of design or pipeline reaches
  // it only through ShowSimulationParameters.
  if (simulationParams_) return true;
  // A failed creation and a success that gives no object are treated alike. The member is left
  // null, so the next call tries again.
  if (FAILED(createInstance<ISimulationParameter>(CLSID_SimulationParameter,
                                                  simulationParams_.ReleaseAndGetAddressOf())) ||
      !simulationParams_) {
    simulationParams_ = nullptr;
    return false;
  }
  VEYRA_CHECK(simulationParams_->SetPattern(sourceDesign().Get()), simulationParams_.Get());
  VEYRA_CHECK(simulationParams_->SetColorInfoModifierCB(parameterCallback()), simulationParams_.Get());
  // The pipeline is optional at this point, since the component may be made before there is a
  // view. ShowSimulationParameters offers it again.
  if (const ComPtr<IRenderPipeline> pipeline = viewPipeline())
    VEYRA_CHECK(simulationParams_->SetRenderPipeline(pipeline.Get()), simulationParams_.Get());
  return true;
}

// Makes the component if need be, then brings it up to date before the window appears: design,
// pipeline and screen number come first, so that it opens on the current state.
void CColorInfoModifier::ShowSimulationParameters(short screen, QWidget* parent) {
  // A component that is not installed is no error for the caller: the command logs a warning and
  // no window opens.
  if (!makeSimulationParams()) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: the simulation parameter window is not installed"));
    return;
  }
  // Set again although makeSimulationParams did so, because the component may have been made
  // earlier with another design.
  VEYRA_CHECK(simulationParams_->SetPattern(sourceDesign().Get()), simulationParams_.Get());
  if (const ComPtr<IRenderPipeline> pipeline = viewPipeline())
    VEYRA_CHECK(simulationParams_->SetRenderPipeline(pipeline.Get()), simulationParams_.Get());
  VEYRA_CHECK(simulationParams_->SetScreenNr(screen), simulationParams_.Get());
  // The first argument is 1 to show the window; PrepareForPrint passes 0 to hide it.
  VEYRA_CHECK(simulationParams_->ShowWindow(1, parent), simulationParams_.Get());
}

// Adds IPrintPreparation to the interfaces of the base class, which answers for the other ids. The
// static_cast matters: with several base classes the IPrintPreparation part can lie at another
// address than the object itself.
bool CColorInfoModifier::QueryCommandInterface(REFIID riid, void** ppv) {
  if (riid != iid_of<IPrintPreparation>()) return CPlugInFilterImpl::QueryCommandInterface(riid, ppv);
  *ppv = static_cast<IPrintPreparation*>(this);
  return true;
}

// Hides the simulation window if its component was made. The component is not created for this, so
// without one the call just returns S_OK.
HRESULT CColorInfoModifier::PrepareForPrint() {
  VEYRA_COM_TRY
  if (simulationParams_) VEYRA_CHECK(simulationParams_->ShowWindow(0, nullptr), simulationParams_.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Made with the docked window, given the callback, the view's pipeline and the design; false
// when the component is not installed.
bool CColorInfoModifier::makeOutputParams() {
  // As in makeSimulationParams, the setup below runs once per component.
  if (outputParams_) return true;
  if (FAILED(createInstance<IOutputParamPlugin>(CLSID_BrevannicDlg, outputParams_.ReleaseAndGetAddressOf())) ||
      !outputParams_) {
    outputParams_ = nullptr;
    return false;
  }
  VEYRA_CHECK(outputParams_->SetColorInfoModifierCB(parameterCallback()), outputParams_.Get());
  if (const ComPtr<IRenderPipeline> pipeline = viewPipeline())
    VEYRA_CHECK(outputParams_->SetRenderPipeline(pipeline.Get()), outputParams_.Get());
  // A null design is skipped here; ShowOutputParameters sets the design again at each opening.
  if (const ComPtr<IPattern> design = sourceDesign())
    VEYRA_CHECK(outputParams_->SetPattern(design.Get()), outputParams_.Get());
  return true;
}

// Refreshes the design and the screen before the window opens. The pipeline stays the one that
// makeOutputParams gave.
void CColorInfoModifier::ShowOutputParameters(short screen, QWidget* parent) {
  if (!makeOutputParams()) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: the output parameter window is not installed"));
    return;
  }
  const ComPtr<IPattern> design = sourceDesign();
  VEYRA_CHECK(outputParams_->SetPattern(design.Get()), outputParams_.Get());
  VEYRA_CHECK(outputParams_->SetScreenNr(screen, TypeOfOutputDevice_Both), outputParams_.Get());
  VEYRA_CHECK(outputParams_->ShowWindow(8, eColorinfoMode, parent, 0, 0), outputParams_.Get());
}

// The output window is asked first, and the simulation window sees the event only if the output
// window did not take it. 1 means one of them took it, 0 that neither did.
long CColorInfoModifier::PreTranslateMessage(QEvent* message) {
  if (outputParams_ && outputParams_->PreTranslateMessage(message)) return 1;
  if (simulationParams_ && simulationParams_->PreTranslateMessage(message)) return 1;
  return 0;
}

// Passes the pages' screen on to components that exist and never makes one. The flag holds back
// the output window only; the simulation window follows each call.
void CColorInfoModifier::SetSelectedScreen(short screen, bool toOutputWindow) {
  if (outputParams_ && toOutputWindow)
    VEYRA_CHECK(outputParams_->SetScreenNr(screen, TypeOfOutputDevice_Both), outputParams_.Get());
  if (simulationParams_) VEYRA_CHECK(simulationParams_->SetScreenNr(screen), simulationParams_.Get());
}

// The components are told to let go of their interfaces while the command still holds them, and
// the callback they were given goes last. Results are ignored so that a failure in one does not
// stop the release of the other. Afterwards the make methods can start afresh.
void CColorInfoModifier::releaseOutputParams() {
  if (outputParams_) (void)outputParams_->ReleaseAllInterfaces();
  if (simulationParams_) (void)simulationParams_->ReleaseAllInterfaces();
  outputParams_ = nullptr;
  simulationParams_ = nullptr;
  outputCallback_ = nullptr;
}

}  // namespace veyra::colorinfo
