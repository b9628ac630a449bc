// The common job record: ids, state and termination event, stored error and update area.
#include "command_param.h"

#include <algorithm>

#include "platform/class_table.h"

namespace veyra::commands {
namespace {

ComPtr<ICoordPair> newCorner() {
  ComPtr<ICoordPair> corner;
  const HRESULT hr = createInstance<ICoordPair>(CLSID_CoordPair, corner.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !corner) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return corner;
}

void fp(ICoordPair* corner, int* x, int* y) { VEYRA_CHECK(corner->GetFP(x, y), corner); }

}  // namespace

CCommandParam::CCommandParam()
    : terminated_(std::make_unique<Event>(Event::Reset::Manual)), corner1_(newCorner()), corner2_(newCorner()) {}

CCommandParam::CCommandParam(const CCommandParam& other) : corner1_(newCorner()), corner2_(newCorner()) {
  CCommandParam& source = const_cast<CCommandParam&>(other);
  VEYRA_CHECK(source.corner1_->CopyTo(corner1_.Get()), source.corner1_.Get());
  VEYRA_CHECK(source.corner2_->CopyTo(corner2_.Get()), source.corner2_.Get());
  const FieldLock held(source);
  updateMode_ = source.updateMode_;
  cmdId_ = source.cmdId_;
  relatedCmdId_ = source.relatedCmdId_;
  targetCmdId_ = source.targetCmdId_;
  moduleIndex_ = source.moduleIndex_;
  lockFlag_ = source.lockFlag_;
  undoArchive_ = source.undoArchive_;
  exception_ = source.exception_;
  undoPrepared_ = source.undoPrepared_;
  redoPrepared_ = source.redoPrepared_;
  state_ = source.state_;
  // An automatic event would let only one of several waiters see the end of the job.
  terminated_ = std::make_unique<Event>(Event::Reset::Manual, state_ == JobState_Terminated);
}

CCommandParam::~CCommandParam() = default;

unsigned int CCommandParam::GetCmdID() {
  const FieldLock held(*this);
  return cmdId_;
}
void CCommandParam::SetCmdID(unsigned int id) {
  const FieldLock held(*this);
  cmdId_ = id;
}
unsigned int CCommandParam::GetRelatedCmdID() {
  const FieldLock held(*this);
  return relatedCmdId_;
}
void CCommandParam::SetRelatedCmdID(unsigned int id) {
  const FieldLock held(*this);
  relatedCmdId_ = id;
}
unsigned int CCommandParam::GetTargetCmdID() {
  const FieldLock held(*this);
  return targetCmdId_;
}
void CCommandParam::SetTargetCmdID(unsigned int id) {
  const FieldLock held(*this);
  targetCmdId_ = id;
}
int CCommandParam::GetModuleIndex() {
  const FieldLock held(*this);
  return moduleIndex_;
}
void CCommandParam::SetModuleIndex(int index) {
  const FieldLock held(*this);
  moduleIndex_ = index;
}
void CCommandParam::ClearLockFlag() {
  const FieldLock held(*this);
  lockFlag_ = false;
}
bool CCommandParam::IsLockFlagSet() {
  const FieldLock held(*this);
  return lockFlag_;
}
bool CCommandParam::IsTerminated() {
  const FieldLock held(*this);
  return state_ == JobState_Terminated;
}
int CCommandParam::SetTerminated() {
  const FieldLock held(*this);
  state_ = JobState_Terminated;
  terminated_->set();
  return 0;
}
Event& CCommandParam::GetTerminationEvent() {
  const FieldLock held(*this);
  return *terminated_;
}
void CCommandParam::SetState(int state) {
  const FieldLock held(*this);
  state_ = state;
}
int CCommandParam::GetState() {
  const FieldLock held(*this);
  return state_;
}
std::shared_ptr<const CVeyraException> CCommandParam::GetException() {
  const FieldLock held(*this);
  return exception_;
}
void CCommandParam::SetException(std::shared_ptr<const CVeyraException> e) {
  const FieldLock held(*this);
  exception_ = std::move(e);
}
void CCommandParam::SetUndoPrepared(bool on) {
  const FieldLock held(*this);
  undoPrepared_ = on;
}
bool CCommandParam::IsUndoPrepared() {
  const FieldLock held(*this);
  return undoPrepared_;
}
void CCommandParam::SetRedoPrepared(bool on) {
  const FieldLock held(*this);
  redoPrepared_ = on;
}
bool CCommandParam::IsRedoPrepared() {
  const FieldLock held(*this);
  return redoPrepared_;
}
ComPtr<CBinFileArchiver> CCommandParam::undoArchive() {
  const FieldLock held(*this);
  return undoArchive_;
}
void CCommandParam::setUndoArchive(ComPtr<CBinFileArchiver> archive) {
  const FieldLock held(*this);
  undoArchive_ = std::move(archive);
}

ICoordPair* CCommandParam::GetCorner1() { return corner1_.Get(); }
ICoordPair* CCommandParam::GetCorner2() { return corner2_.Get(); }
_EUpdateMode CCommandParam::GetUpdateMode() { return updateMode_; }
void CCommandParam::SetUpdateMode(_EUpdateMode mode) { updateMode_ = mode; }

void CCommandParam::UniteUpdateArea(_EUpdateMode mode, ICoordPair* corner1, ICoordPair* corner2) {
  if (updateMode_ == UpdateMode_All || mode == UpdateMode_None) return;
  if (mode == UpdateMode_All) {
    updateMode_ = UpdateMode_All;
    return;
  }
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  fp(corner1, &x1, &y1);
  fp(corner2, &x2, &y2);
  if (updateMode_ != UpdateMode_None) {
    int ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    fp(corner1_.Get(), &ox1, &oy1);
    fp(corner2_.Get(), &ox2, &oy2);
    x1 = std::min(x1, ox1);
    y1 = std::min(y1, oy1);
    x2 = std::max(x2, ox2);
    y2 = std::max(y2, oy2);
  }
  VEYRA_CHECK(corner1_->SetFP(x1, y1), corner1_.Get());
  VEYRA_CHECK(corner2_->SetFP(x2, y2), corner2_.Get());
  updateMode_ = UpdateMode_Rect;
}

}  // namespace veyra::commands
