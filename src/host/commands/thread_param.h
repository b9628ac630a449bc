#pragma once
// The record of one job that runs in the worker routine (preview, do, undo, redo). Every
// interface it hands to the worker is kept as a Global Interface Table cookie; one
// recursive lock guards its fields and is never held around calls into other objects,
// except in Abort. Records are built in their element of the command manager's job list
// and never copied, so exactly one record owns the cookies and observations.
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

#include "command_param.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_view.h"
#include "platform/memory.h"

namespace veyra::commands {

class PreviewCopies;

struct PreviewValues {
  unsigned int displayMode = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class CThreadParam
    : public CObservableCommandParam<CThreadParam, std::recursive_mutex, CObserverImplFTM<CThreadParam>> {
 public:
  CThreadParam() = default;
  CThreadParam(const CThreadParam&) = delete;
  ~CThreadParam() override;

  // index >= 0: source design of file id index (observed); index < 0: destination design
  // of file id index (not observed). Null clears the position.
  void SetPattern(int index, IPattern* pattern);
  ComPtr<IPattern> GetPattern(int index);
  int sourcePatternCount();
  void SetPatternCmds(IPatternCmds* cmds);
  ComPtr<IPatternCmds> GetPatternCmds();
  void SetView(IVeyraView* view);
  ComPtr<IVeyraView> GetView();
  void SetWorkerPlugIn(IVeyraCommand* plugIn);
  ComPtr<IVeyraCommand> GetWorkerPlugIn();
  void RevokeWorkerPlugIn();
  // The record and the sink observe each other.
  void SetTerminationSink(IObserverSink* sink);

  // Sets the abort flag and stops the job's progress, then tells the view.
  void Abort();
  // The abort flag; when set, the state becomes "abort seen".
  bool IsAborted();
  // Throws error 2 when the job was aborted.
  void checkAbort(int line);

  // Lets go of the designs, view, command list and termination sink (preview copies and
  // destination designs are ended).
  void ReleaseRegistrations();

  HGLOBAL globalMemory();
  // The record frees the block it held; the new one is the record's.
  void setGlobalMemory(HGLOBAL block);

  // Plain fields, under the lock.
  int connection();
  void setConnection(int c);
  CCommandParam* dependency();
  void setDependency(CCommandParam* p);
  CThreadParam* previousPreview();
  void setPreviousPreview(CThreadParam* p);
  bool threadSafe();
  void setThreadSafe(bool on);
  bool foreground();
  void setForeground(bool on);
  bool rollback();
  void setRollback(bool on);
  _EJobKind jobKind();
  void setJobKind(_EJobKind kind);
  ComPtr<CBinFileArchiver> parameterArchive();
  void setParameterArchive(ComPtr<CBinFileArchiver> a);
  PreviewValues previewValues();
  void setPreviewValues(const PreviewValues& v);
  // A preview job's copies are shared with its record; the job lets go of them with its
  // registrations instead of ending them.
  void keepPreviewCopies(std::shared_ptr<PreviewCopies> copies);
  QString mainSourcePath();
  void clearMainSourcePath();
  _EUndoMode undoMode();
  void setUndoMode(_EUndoMode mode);

  // Stops observing a destroyed source design and lets it go.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  std::vector<DWORD> takeSources(bool all);

  int connection_ = -1;
  CCommandParam* dependency_ = nullptr;
  CThreadParam* previousPreview_ = nullptr;
  bool abort_ = false;
  bool threadSafe_ = false;
  bool foreground_ = false;
  bool rollback_ = false;
  _EJobKind jobKind_ = JobKind_DoCmd;
  DWORD viewCookie_ = 0;
  DWORD workerCookie_ = 0;
  ComPtr<CBinFileArchiver> parameterArchive_;
  std::vector<DWORD> sourceCookies_;
  std::vector<DWORD> destinationCookies_;
  DWORD cmdsCookie_ = 0;
  HGLOBAL globalMemory_ = nullptr;
  PreviewValues preview_;
  std::shared_ptr<PreviewCopies> previewCopies_;
  QString mainSourcePath_;
  _EUndoMode undoMode_ = UndoMode_All;
  DWORD sinkCookie_ = 0;
};

// Ends a plug-in object or a design: Destroy, its final-destroy part, the holder's release,
// then FinalDestroy. Throws CVeyraException.
void destroyPlugIn(ComPtr<IVeyraCommand>& plugIn);
void destroyPattern(ComPtr<IPattern>& pattern);

}  // namespace veyra::commands
