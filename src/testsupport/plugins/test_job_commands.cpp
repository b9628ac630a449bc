// The rasteriser (module 4167) and the flexo pre-processing (module 4144) of the background
// jobs' tests. Each notes its start (with the customer and calibration it was given) and its
// run in the file named by VEYRA_JOBTEST_LOG; VEYRA_JOBTEST_FAIL=<module> makes that
// module's job fail, VEYRA_JOBTEST_WAIT=<module> makes it run until it is aborted. The
// rasteriser's output is a copy of its design beside it, "<name>_rst.ziz".
#include <QFile>
#include <QThread>

#include "app/shell/jobs/background_job_parameters.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/progress.h"
#include "framework/veyra_exception.h"
#include "plugin_kit.h"
#include "services/service_registry/service_registry.h"

namespace veyra::hosttest {
namespace {

constexpr int kRasteriseNr = 4167;
constexpr int kFlexoNr = 4144;
constexpr int kRefused = 4;  // "not possible in the current state"

// An unset or non-numeric variable reads as 0, which is neither module's number, so the special
// behaviour stays off by default.
bool asked(const char* variable, int moduleNr) { return qEnvironmentVariableIntValue(variable) == moduleNr; }

// Opens, appends and closes for each line, so a note is in the file as soon as the call returns.
// Without a file name, or when the file cannot be opened, the note is dropped.
void note(const QString& line) {
  QFile log(qEnvironmentVariable("VEYRA_JOBTEST_LOG"));
  if (!log.fileName().isEmpty() && log.open(QIODevice::Append)) log.write((line + u'\n').toUtf8());
}

}  // namespace

// Holds the behaviour of both jobs; the module number is a template argument and decides the log
// text, the environment switches and whether an output file is written.
template <class Derived, int Nr>
class CTestJobCommand : public TestCommand<Derived> {
 public:
  HRESULT InitCommand(_CmdHandle* h, _EJobKind) override {
    // A copy is kept because StartCmd, designName and aborted need the handle after this call has
    // returned.
    handle_ = *h;
    return S_OK;
  }
  HRESULT LoadParameter() override { return S_OK; }
  HRESULT UpdateParameter() override { return S_OK; }
  HRESULT PrepareForUndo() override { return S_OK; }
  HRESULT PrepareForRedo() override { return S_OK; }
  HRESULT IsUndoListSupported(char* on) override {
    *on = 0;
    return S_OK;
  }
  HRESULT GetModificationState(_EPluginModificationMode* m) override {
    *m = PluginModificationMode_OnlySeperationsMod;
    return S_OK;
  }
  HRESULT GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* mode) override {
    *mode = UpdateMode_None;
    return S_OK;
  }
  HRESULT IsResultingInNewDesign(char* result, QString* path, char* disable) override {
    *result = 0;
    *disable = 1;
    // The path is filled in for the rasteriser alone; for the flexo job the caller's string stays
    // untouched.
    if (Nr == kRasteriseNr) *path = outputOf(designName());
    return S_OK;
  }
  // Notes the start, then asks the command manager to run the job. Returns the job's id, or -1
  // when the call fails or no id was given out.
  int StartCmd(IObserverSink* sink, _ECmdMode mode, void* parameter) override {
    const auto* p = static_cast<const _structBackgroundJobParameters*>(parameter);
    // Customer and calibration go in through one two-string arg call, which replaces both places
    // in a single pass; a customer named "%3" is thus logged as it stands. Without parameters the
    // line reads "start 4144 -|-".
    note(QStringLiteral("start %1 %2|%3")
             .arg(Nr)
             .arg(p ? QString::fromUtf16(p->pwszCustomer) : QStringLiteral("-"),
                  p ? QString::fromUtf16(p->pwszCalibration) : QStringLiteral("-")));
    _CmdHandle h = handle_;
    unsigned int id = kNoCmdID;
    // The base class depends on a template parameter, so the compiler needs "this->template" to
    // read fire as a member template.
    const HRESULT hr =
        this->template fire<ICommandMgr>([&](ICommandMgr* m) { return m->OnOk(this, &h, sink, mode, &id); });
    return FAILED(hr) || id == kNoCmdID ? -1 : static_cast<int>(id);
  }
  HRESULT DoCmd(char, QString* name) override {
    *name = QStringLiteral("Job %1").arg(Nr);
    const QString design = designName();
    note(QStringLiteral("do %1 %2").arg(Nr).arg(design));
    if (asked("VEYRA_JOBTEST_WAIT", Nr)) {
      note(QStringLiteral("waiting %1").arg(Nr));
      // Polls for an abort every 10 ms, at most 6000 times. After about a minute without one the
      // job carries on with its normal steps.
      for (int i = 0; i < 6000; ++i) {
        if (aborted(0)) return E_ABORT;
        QThread::msleep(10);
      }
    }
    // Reports 0, 20, 40, 60, 80 and 100, and gives up at whichever report asks for a stop.
    for (unsigned int v = 0; v <= 100; v += 20)
      if (aborted(v)) return E_ABORT;
    // Comes after the progress reports but before the output is touched, so a failing rasteriser
    // leaves an earlier result in place.
    if (asked("VEYRA_JOBTEST_FAIL", Nr)) VEYRA_THROW_TEXT(kRefused, QStringLiteral("the test job fails"));
    if (Nr == kRasteriseNr) {
      // QFile::copy does not overwrite, so the result of an earlier run has to go first.
      QFile::remove(outputOf(design));
      if (!QFile::copy(design, outputOf(design))) return E_FAIL;
    }
    return S_OK;
  }

 private:
  static QString outputOf(const QString& design) {
    // "a.ziz" becomes "a_rst.ziz". A name without that exact ending gives an empty path, and the
    // copy in DoCmd then fails.
    return design.endsWith(QLatin1String(".ziz")) ? design.chopped(4) + QStringLiteral("_rst.ziz") : QString();
  }
  // Asks the host for the design anew at each call; without a design the name is empty.
  QString designName() {
    _CmdHandle h = handle_;
    ComPtr<IPattern> design;
    this->template fire<IHostAccess>(
        [&](IHostAccess* a) { return a->GetPattern(&h, design.ReleaseAndGetAddressOf()); });
    QString name;
    if (design) design->GetName(&name);
    return name;
  }
  // Reports the value; true when the job is to stop.
  bool aborted(unsigned int value) {
    ComPtr<IProgress> p;
    DllGetFenwarp(p.ReleaseAndGetAddressOf());
    char abort = 0;
    // Without a progress object nothing can ask for a stop, and the job runs through.
    if (p) p->UpdateProgress(handle_.uiCmdID, 0, value, QString(), &abort);
    return abort != 0;
  }
  _CmdHandle handle_{};
};

class CTestRasterise : public CTestJobCommand<CTestRasterise, kRasteriseNr> {
 public:
  static constexpr ModuleDesc kDesc{kRasteriseNr, "&Rasterise", "NONE", "Rasterise", "Rasterises the design", 40};
};

class CTestFlexo : public CTestJobCommand<CTestFlexo, kFlexoNr> {
 public:
  static constexpr ModuleDesc kDesc{kFlexoNr, "&Flexo", "NONE", "Flexo", "Flexo pre-processing", 41};
};

}  // namespace veyra::hosttest

// Both modules live in one library, so a single table lists the two classes.
VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestRasterise, "{3D7B9A12-6C45-4E81-B2F0-9A1C5E7D3B46}",
                                        "HostTest.Rasterise.1", "HostTest.Rasterise", "Function"),
                     VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestFlexo, "{4E8CAB23-7D56-4F92-C301-AB2D6F8E4C57}",
                                        "HostTest.Flexo.1", "HostTest.Flexo", "Function"))
