// The additional designs of a command: opened from the application's hidden designs for the
// dialog or the running job under positive file ids, and the colour information shown for
// each of them in the dialog.
#include <exception>

#include "app_designs_p.h"
#include "command_mgr_p.h"
#include "error_numbers.h"
#include "framework/observer_id.h"
#include "framework/scope_exit.h"
#include "module_numbers_p.h"
#include "platform/class_table.h"

namespace veyra::commands {
namespace {

constexpr CLSID CLSID_ColorInfoModifier = GUID::parse("{607A3360-B962-11D4-82BE-00508B03223A}");

}  // namespace

CActivePlugIn* CCommandMgr::openOfHandle(const _CmdHandle& handle) {
  const auto read = reading();
  return findOpen(handle.uiCmdID);
}

// Takes the running job's design of the file id out of the job; 4574 without such a job.
ComPtr<IPattern> CCommandMgr::takeJobDesign(const _CmdHandle& handle) {
  const std::shared_ptr<CThreadParam> job = runningJob(handle.uiCmdID);
  if (!job) VEYRA_THROW(err::CommandNotOpen);
  ComPtr<IPattern> design = job->GetPattern(handle.FileID);
  if (design) job->SetPattern(handle.FileID, nullptr);
  return design;
}

ComPtr<IPattern> CCommandMgr::openAdditionalPattern(const _CmdHandle& handle, const QString& path) {
  const short fileId = handle.FileID;
  if (fileId < 1) VEYRA_THROW(err::UnknownName);
  if (CActivePlugIn* open = openOfHandle(handle)) {
    open->CloseAdditionalPattern(fileId);  // the design opened before under this number
    ComPtr<IPattern> design = openAdditionalDesign(path);
    const auto changed = changing();
    open->SetAdditionalPattern(fileId, design.Get());
    return design;
  }
  // A running job: the designs are opened and released outside the lists' lock.
  ComPtr<IPattern> old = takeJobDesign(handle);
  releaseJobDesign(old);
  ComPtr<IPattern> design = openAdditionalDesign(path);
  const std::shared_ptr<CThreadParam> job = runningJob(handle.uiCmdID);
  if (job) job->SetPattern(fileId, design.Get());
  if (!job) {  // the job ended meanwhile
    releaseJobDesign(design);
    VEYRA_THROW(err::CommandNotOpen);
  }
  return design;
}

void CCommandMgr::closeAdditionalPattern(const _CmdHandle& handle) {
  const short fileId = handle.FileID;
  if (fileId < 1) VEYRA_THROW(err::UnknownName);
  if (CActivePlugIn* open = openOfHandle(handle)) {
    open->CloseAdditionalPattern(fileId);
    return;
  }
  ComPtr<IPattern> design = takeJobDesign(handle);
  releaseJobDesign(design);
}

// Every design goes back even when one fails; the first failure is passed on.
void CCommandMgr::releaseJobAdditionalPatterns(CThreadParam& job) {
  std::exception_ptr failure;
  for (int i = 1; i < job.sourcePatternCount(); ++i) {
    ComPtr<IPattern> design = job.GetPattern(i);
    if (!design) continue;
    job.SetPattern(i, nullptr);
    try {
      releaseJobDesign(design);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void CCommandMgr::endDependents(CActivePlugIn& record, int fileId) {
  const int first = fileId == 0 ? 1 : fileId;
  const int last = fileId == 0 ? record.GetDependentRecordCount() : std::min(fileId, record.GetDependentRecordCount());
  for (int i = last; i >= first; --i) {
    CActivePlugIn* d = record.GetDependentRecord(i);
    if (!d) continue;
    record.SetDependentRecord(i, nullptr);
    const auto it = std::ranges::find_if(kept_, [&](CActivePlugIn& r) { return &r == d; });
    if (it != kept_.end()) endKept(it);
  }
  if (fileId == 0) record.clearDependentRecords();
}

void CCommandMgr::openColorInfo(const _CmdHandle& handle, _EColorInfoMode mode) {
  if (handle.FileID < 1) VEYRA_THROW(err::UnknownName);
  CActivePlugIn* open = openOfHandle(handle);
  if (!open) VEYRA_THROW(err::CommandNotOpen);
  const int fileId = handle.FileID;
  endDependents(*open, fileId);
  const ComPtr<IPattern> design = open->GetAdditionalPattern(fileId);
  if (!design) return;
  const unsigned long designId = observerIdOf(design.Get());
  if (std::ranges::any_of(kept_, [&](CActivePlugIn& r) { return r.patternObserverId == designId; })) return;
  if (!moduleMgr_ || colorInfoIndex_ < 0)
    VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The colour information command is not loaded."));
  ComPtr<IVeyraCommand> cmd;
  VEYRA_CHECK(createInstance<IVeyraCommand>(CLSID_ColorInfoModifier, cmd.ReleaseAndGetAddressOf()), nullptr);
  int connection = -1;
  VEYRA_CHECK(moduleMgr_->ConnectPlugIn(cmd.Get(), &connection), moduleMgr_);
  // A command that does not start is disconnected again.
  ScopeExit disconnect([&] { moduleMgr_->DisconnectPlugIn(connection); });
  CActivePlugIn* shown = startCommand(cmd.Get(), colorInfoIndex_, connection, kColorInfoModuleNr, design.Get(), nullptr,
                                      3, nullptr, nullptr, CmdMode_Background, nullptr, mode);
  open->SetDependentRecord(fileId, shown);
  disconnect.dismiss();
}

void CCommandMgr::closeColorInfo(const _CmdHandle& handle) {
  if (handle.FileID < 0) VEYRA_THROW(err::UnknownName);
  CActivePlugIn* open = openOfHandle(handle);
  if (!open) VEYRA_THROW(err::CommandNotOpen);
  endDependents(*open, handle.FileID);
}

}  // namespace veyra::commands
