#pragma once
// A design view for tests of commands: it keeps what the command manager and the jobs told
// it (preview news, redraws, closed dialogs, the ends of jobs it observed), from any thread.
#include <atomic>
#include <mutex>
#include <vector>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/veyra_event_sink.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::test {

class TestView : public ComObject<TestView, IVeyraView, CQVErrorImpl, CObserverImpl<TestView>> {
 public:
  TestView() : ComObject(true) {}

  struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect&) const = default;
  };

  int centerX = 400, centerY = 300;
  // The answer to whether the preview pipeline is ready; S_FALSE: never.
  std::atomic<HRESULT> previewPrepared{S_OK};
  HRESULT IsPreviewRenderPipelinePrepared() override { return previewPrepared; }

  HRESULT InformPreview(_EPreviewInform inform, char, _EPreviewMode, int plugInIndex) override {
    std::lock_guard g(lock_);
    previews_.push_back({inform, plugInIndex});
    return S_OK;
  }
  HRESULT PlugInClosed() override {
    std::lock_guard g(lock_);
    ++closed_;
    return S_OK;
  }
  // The view's pipeline a test gives it (none: E_NOTIMPL, as a view without one).
  ComPtr<IRenderPipeline> pipeline;
  HRESULT GetRenderPipeline(IRenderPipeline** out) override {
    if (!out) return E_POINTER;
    if (!pipeline) return E_NOTIMPL;
    *out = ComPtr<IRenderPipeline>(pipeline).Detach();
    return S_OK;
  }
  // The sink a command registered for the view's input messages, null once it let go.
  ComPtr<IVeyraEventSink> eventSink;
  std::vector<unsigned int> eventMessages;
  HRESULT SetEventSink(IVeyraEventSink* sink, unsigned int* messages, unsigned short count) override {
    if (!sink || (count && !messages)) return E_POINTER;
    eventSink = sink;
    eventMessages.assign(messages, messages + count);
    return S_OK;
  }
  HRESULT ReleaseEventSink(IVeyraEventSink* sink) override {
    if (sink == eventSink.Get()) eventSink = nullptr, eventMessages.clear();
    return S_OK;
  }
  HRESULT UpdateView() override {
    std::lock_guard g(lock_);
    ++fullUpdates_;
    return S_OK;
  }
  HRESULT UpdateViewForFilePart(ICoordPair* c1, ICoordPair* c2) override {
    Rect r{};
    c1->GetFP(&r.x1, &r.y1);
    c2->GetFP(&r.x2, &r.y2);
    std::lock_guard g(lock_);
    partUpdates_.push_back(r);
    return S_OK;
  }
  HRESULT GetViewCenterPos(int* x, int* y) override {
    *x = centerX;
    *y = centerY;
    return S_OK;
  }
  HRESULT GetPreviewPluginIndex(int* index) override {
    *index = -1;
    return S_OK;
  }
  HRESULT RegisterPreviewModes(const QString&, int) override { return S_OK; }
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) override {
    if (event != ObserverEvent_ThreadTerminated || size != int(sizeof(_ThreadTerminatedRecord))) return S_OK;
    _ThreadTerminatedRecord r;
    std::memcpy(&r, data, sizeof r);
    std::lock_guard g(lock_);
    ended_.push_back(r.uiCmdID);
    return S_OK;
  }

  // The colour-information bar: its host widget, and the shows (1) and hides (0) asked for.
  QWidget* dockingHost = nullptr;
  HRESULT GetDockingDlgHwnd(QWidget** out) override {
    if (!out) return E_POINTER;
    *out = dockingHost;
    return dockingHost ? S_OK : E_NOTIMPL;
  }
  HRESULT DisplayCIDockingWindow(char show) override {
    std::lock_guard g(lock_);
    dockings_.push_back(show);
    return S_OK;
  }
  std::vector<char> dockings() const {
    std::lock_guard g(lock_);
    return dockings_;
  }

  int closedCount() const {
    std::lock_guard g(lock_);
    return closed_;
  }
  int fullUpdates() const {
    std::lock_guard g(lock_);
    return fullUpdates_;
  }
  std::vector<Rect> partUpdates() const {
    std::lock_guard g(lock_);
    return partUpdates_;
  }
  std::vector<std::pair<_EPreviewInform, int>> previews() const {
    std::lock_guard g(lock_);
    return previews_;
  }
  std::vector<unsigned int> endedJobs() const {
    std::lock_guard g(lock_);
    return ended_;
  }

  // The vector focus the view reports: a group of the list, or an object without a list.
  void setVectorFocus(IVectorGrpList* groups, unsigned int index) {
    focusGroups_ = groups;
    focusIndex_ = index;
  }
  HRESULT GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) override {
    if (!groups || !index) return E_POINTER;
    *groups = ComPtr<IVectorGrpList>(focusGroups_).Detach();
    *index = focusIndex_;
    return S_OK;
  }

 private:
  ComPtr<IVectorGrpList> focusGroups_;
  unsigned int focusIndex_ = 0xFFFFFFFF;
  mutable std::mutex lock_;
  std::vector<std::pair<_EPreviewInform, int>> previews_;
  std::vector<Rect> partUpdates_;
  std::vector<unsigned int> ended_;
  std::vector<char> dockings_;
  int closed_ = 0;
  int fullUpdates_ = 0;
};

}  // namespace veyra::test
