#pragma once
// The record of one open command: its plug-in, handles, view and designs, its scratch
// archives, the records of its sub-commands and its preview geometry. It observes its view,
// its source designs and its dependent records and forgets each when it is destroyed. Used
// on the user-interface thread only; built in its element of the command manager's list.
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"

namespace veyra::commands {

class PreviewCopies;

class CActivePlugIn : public ComEmbedded<CActivePlugIn, CQVErrorImpl, CObserverImpl<CActivePlugIn>> {
 public:
  CActivePlugIn(bool kept, bool additionalDesign);
  CActivePlugIn(const CActivePlugIn&) = delete;
  CActivePlugIn& operator=(const CActivePlugIn&) = delete;
  ~CActivePlugIn() override;

  void SetView(IVeyraView* view);
  void SetPattern(IPattern* pattern);
  void ReleasePattern();
  void SetSourcePattern(int position, IPattern* pattern);
  HRESULT GetSourcePattern(int position, IPattern** out);
  int sourcePatternCount();
  // Puts the designs at positions 0 and up and lets go of every design held before; on
  // success the vector is empty.
  void replaceSourcePatterns(std::vector<ComPtr<IPattern>>& patterns);
  void SetAdditionalPattern(int fileId, IPattern* pattern);
  ComPtr<IPattern> GetAdditionalPattern(int fileId);
  int additionalPatternCount() const { return static_cast<int>(additional_.size()); }
  void CloseAdditionalPattern(int fileId);
  void CloseAllAdditionalPatterns();
  void SetDependentRecord(int position, CActivePlugIn* record);
  CActivePlugIn* GetDependentRecord(int position);
  int GetDependentRecordCount() const { return static_cast<int>(dependents_.size()); }
  void clearDependentRecords() { dependents_.clear(); }

  // Creates the user interface by start mode; the StartCmd result for modes 6 and 7, else -1.
  int StartUI(int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode);
  bool Show(bool force, bool printPreview);
  void Hide(bool force, bool printPreview);
  bool IsVisible();
  void NotifyClosed();
  void ResetPreviewGeometry();
  bool ReleaseIfObserverID(unsigned long observerId, ComPtr<IUnknown>& held, bool inform, bool* found);

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  _CmdHandle uiHandle{kNoCmdID, 0x7FFF};
  _CmdHandle jobHandle{kNoCmdID, 0x7FFF};
  int connection = -1;
  int moduleIndex = -1;
  unsigned long patternObserverId = 0;
  ComPtr<CBinFileArchiver> parameterArchive;
  ComPtr<CBinFileArchiver> undoArchive;
  ComPtr<IVeyraCommand> plugIn;
  ComPtr<IVeyraView> view;
  ComPtr<IPatternCmds> cmds;
  ComPtr<IPattern> pattern;
  double resX = 0, resY = 0;
  int previewWidth = 300, previewHeight = 300;
  int previewSrcWidth = 300, previewSrcHeight = 300;
  int previewX = 0, previewY = 0;
  int previewDisplayMode = 0;
  QString furtherString;  // the registered preview modes
  // The copies of the last preview made, shown as its result until the next preview or the
  // preview's end.
  std::shared_ptr<PreviewCopies> previewCopies;
  int rectX = 0, rectY = 0, rectWidth = 300, rectHeight = 300;
  bool uiClosed = true;
  bool kept = false;
  bool additionalDesign = false;
  bool jobStarting = false;

 private:
  void forgetDestroyed(unsigned long source);

  // The preview copies; their end reaches the record on the worker that ends them.
  std::mutex sourcesLock_;
  std::vector<ComPtr<IPattern>> sources_;
  std::vector<ComPtr<IPattern>> additional_;
  std::vector<CActivePlugIn*> dependents_;
};

}  // namespace veyra::commands
