/*
 * Shows a test the traffic between a plug-in dialog and its command. The test sets public fields
 * to choose the answers, the dialog calls in, and the overrides of the dialog link pass their name
 * and arguments as text to the private note(), which appends them to the shared CallLog. Test and
 * command own that log together, and the static alive count tells when the command has really been
 * freed.
 */
#pragma once
// A command on the real plug-in base whose dialog link writes every call down (in a log that
// outlives the command) and answers what the test sets.
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"
#include "plugins/base/plugin_impl.h"

namespace veyra::dialogs::test {

// The methods take the lock themselves, so calls should be reached through them and not directly
// while another thread may be writing.
struct CallLog {
  std::mutex lock;
  QStringList calls;
  void note(const QString& call) {
    std::lock_guard g(lock);
    calls << call;
  }
  // Returns a copy and leaves the log as it is, so two results can be compared to show that
  // nothing was called in between.
  QStringList taken() {
    std::lock_guard g(lock);
    return calls;
  }
  // Compares whole entries, arguments included: "SwitchPreview(1)" does not count
  // "SwitchPreview(0)".
  int count(const QString& call) {
    std::lock_guard g(lock);
    return int(calls.count(call));
  }
};

class RecordingPlugIn final : public CPlugInImpl {
 public:
  static inline std::atomic<int> alive{0};
  explicit RecordingPlugIn(std::shared_ptr<CallLog> log) : CPlugInImpl({}), log_(std::move(log)) { ++alive; }
  ~RecordingPlugIn() override { --alive; }

  _EPreviewMode previewMode = PreviewMode_Repeat;
  QString dstPath;
  // Atomic, so a test may change it while another thread asks. The plain fields around it should
  // be set only when nobody else is reading them.
  std::atomic<char> locked{0};
  int steps = 3;
  unsigned short sliderPos = 1;
  HRESULT okResult = S_OK;
  ComPtr<IPattern> design;
  char copiesVectorObjects = -1;  // the base's answer while negative

  // Sends the destruction event, as the command does when its host ends it.
  void destroyNow() { NotifyDestroy(); }

  int GetModuleNumber() override { return 4990; }
  void Run(bool) override {}
  bool IsModelSelected(unsigned short, unsigned short) override { return false; }
  bool IsModelChanged(unsigned short, unsigned short) override { return false; }
  // The comma operator stores the answer first and then makes S_OK the returned value.
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* a) override { return *a = PatternAllowed_True, S_OK; }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* a) override { return *a = PatternAllowed_True, S_OK; }
  HRESULT GetPreviewMode(_EPreviewMode* m) override { return *m = previewMode, S_OK; }
  HRESULT VectorObjsCopiedToDst(char* c) override {
    return copiesVectorObjects < 0 ? CPlugInImpl::VectorObjsCopiedToDst(c) : (*c = copiesVectorObjects, S_OK);
  }

  HRESULT OnDlgOk() override { return note(QStringLiteral("OnDlgOk"), okResult); }
  HRESULT OnDlgCancel() override { return note(QStringLiteral("OnDlgCancel")); }
  HRESULT SwitchPreview(char on) override { return note(QStringLiteral("SwitchPreview(%1)").arg(int(on))); }
  // Logged as "SecondaryPreview" and not under the method's name, so a test has to look for that
  // text.
  HRESULT Reserved() override { return note(QStringLiteral("SecondaryPreview")); }
  HRESULT GetDstPath(int id, QString* p) override {
    *p = dstPath;
    return note(QStringLiteral("GetDstPath(%1)").arg(id));
  }
  HRESULT SetDstPath(int id, const QString& p) override {
    // Kept so that the next GetDstPath returns it. There is one path for all ids; the id only
    // shows in the log.
    dstPath = p;
    // The path is filled in last, so a percent sign in it is never taken for a placeholder.
    return note(QStringLiteral("SetDstPath(%1,%2)").arg(id).arg(p));
  }
  HRESULT IsDesignLocked(char* l) override {
    *l = locked.load();
    return note(QStringLiteral("IsDesignLocked"));
  }
  HRESULT GetPattern(IPattern** p) override {
    *p = design.Get();
    // The caller receives a reference of its own and has to release it. With no design set it gets
    // null, still with S_OK.
    if (*p) (*p)->AddRef();
    return note(QStringLiteral("GetPattern"));
  }
  int GetNrOfSliderSteps() override {
    note(QStringLiteral("GetNrOfSliderSteps"));
    return steps;
  }
  unsigned short GetSliderPos() override {
    note(QStringLiteral("GetSliderPos"));
    return sliderPos;
  }
  // Only logs the position: sliderPos stays as the test set it, so GetSliderPos does not follow
  // the slider.
  HRESULT SetSliderPos(unsigned short pos) override { return note(QStringLiteral("SetSliderPos(%1)").arg(pos)); }
  HRESULT RefreshPreview() override { return note(QStringLiteral("RefreshPreview")); }

 private:
  HRESULT note(const QString& call, HRESULT hr = S_OK) {
    log_->note(call);
    return hr;
  }
  std::shared_ptr<CallLog> log_;
};

}  // namespace veyra::dialogs::test
