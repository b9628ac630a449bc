// The command manager's life, its ids, its own sink and the services of its records.
#include "command_mgr_p.h"

#include <QCoreApplication>

#include "command_ids.h"
#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "host/host_classes_p.h"
#include "host/storage/scratch_instance.h"
#include "module_numbers_p.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"
#include "worker_p.h"

namespace veyra::commands {
namespace {

// The class is registered as a side effect of initialising this constant; its value is not read
// here. The function in the entry creates the manager on request.
const bool commandMgrRegistered = ClassTable::instance().registerClass(
    {host::CLSID_CommandMgr,
     QStringLiteral("Tamblin.CommandMgr.1"),
     QStringLiteral("Tamblin.CommandMgr"),
     {},
     [](REFIID riid, void** ppv) { return createComObject<CCommandMgr>(riid, ppv); },
     {}});

}  // namespace

CCommandMgr::CCommandMgr() : ComObject(true), ui_(std::make_unique<CUiRelay>()) {}

// Reads the settings once. Two folders are kept: configuredScratch_ is the common one that Init
// clears of leftovers, and scratchDir_ is this instance's own, whose free space checkDiskSpace
// measures.
HRESULT CCommandMgr::finalConstruct() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  ComPtr<IMemorySettings> memory;
  if (!settings || FAILED(queryInterface(settings.Get(), memory.ReleaseAndGetAddressOf())) || !memory)
    VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(memory->GetScratchDir(&configuredScratch_), memory.Get());
  VEYRA_CHECK(memory->GetFreeSpaceForUndoRedo(&minFreeSpaceMB_), memory.Get());
  scratchDir_ = storage::instanceScratchDir(configuredScratch_);
  return S_OK;
}

// The order matters: observers hear of the end while the records still exist, the jobs come to
// rest, and only then are the records they may refer to ended.
CCommandMgr::~CCommandMgr() {
  try {
    InformObservers(ObserverEvent_Destroy, nullptr, 0);
    // Jobs that never started end as aborted, so their designs are unlocked; running ones
    // are aborted and waited for.
    std::deque<Job*> queued = std::exchange(requests_, {});
    // These jobs have no thread that could end them, so it is done here. The exchange has emptied
    // requests_, so no timer can start one of them any more.
    for (Job* job : queued) endUnstarted(*job->param);
    for (Job& job : jobs_)
      if (!job.param->IsTerminated()) job.param->Abort();
    // All jobs were asked to stop before the first wait, so they wind down side by side instead of
    // one after the other.
    for (Job& job : jobs_) job.waitForThread();
    while (!active_.empty()) endActive(active_.begin());
    while (!kept_.empty()) endKept(kept_.begin());
  } catch (const std::exception&) {
    // An exception must not leave a destructor, since that would end the program; it is logged and
    // the members below are still released.
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Exception during CommandMgr destruction !"));
  }
  // Comes after the waits, when the workers have finished posting. The queued calls hold a bare
  // this and must not run once the manager is gone.
  ui_.reset();  // drops the queued ends of jobs
  jobs_.clear();
}

HRESULT CCommandMgr::Init(IModuleMgr* u_pModuleMgr, IUnknown* u_pStorage) {
  VEYRA_COM_TRY
  try {
    VEYRA_REQUIRE_IN(u_pModuleMgr);
    AddObserverTo(u_pModuleMgr, 0);
    ComPtr<IObserverSink> ownerSink;
    // A module manager without a sink is accepted; moduleMgrId_ then keeps its earlier value.
    if (SUCCEEDED(queryInterface(u_pModuleMgr, ownerSink.ReleaseAndGetAddressOf())) && ownerSink)
      ownerSink->GetObserverID(&moduleMgrId_);
    moduleMgr_ = u_pModuleMgr;
    storage_ = u_pStorage;
    // Scratch files of instances that are gone; design files are never among them.
    storage::removeStaleScratch(configuredScratch_);
  } catch (...) {
    // Turns exceptions of other types into the program's own, with this place noted, before the
    // outer catch makes a result code of them.
    rethrowAsVeyraException(kCommandMgrFile, __LINE__, CVeyraException::Unexpected);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::InitModuleIndices() {
  VEYRA_COM_TRY
  if (!moduleMgr_) return S_OK;
  // An index of -1 marks a module that is not loaded; openColorInfo and GetEditBasicModule test
  // for it before they use the index.
  if (FAILED(moduleMgr_->GetModuleIndex(kColorInfoModuleNr, &colorInfoIndex_))) colorInfoIndex_ = -1;
  if (FAILED(moduleMgr_->GetModuleIndex(kVectorEditModuleNr, &editIndex_))) editIndex_ = -1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A file that cannot be deleted, perhaps because it is in use, is only logged, and the answer
// stays S_OK.
HRESULT CCommandMgr::FileFound(const QString& u_bstrPath) {
  try {
    CFileArchiver::DeleteFileW(u_bstrPath);
  } catch (const std::exception&) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Automatic remove of old scratch file failed."));
  }
  return S_OK;
}

// Hands out the stored id and steps the counter under idLock_, so two threads cannot get the same
// one. After 0x7FFFFFFE the counter returns to 0, so ids are unique only within one round.
unsigned int CCommandMgr::newCmdId() {
  const std::lock_guard g(idLock_);
  const unsigned int id = nextCmdId_;
  nextCmdId_ = nextCmdIdAfter(id);
  return id;
}

unsigned int CCommandMgr::newVectorCmdId() {
  const std::lock_guard g(idLock_);
  const unsigned int id = nextVectorCmdId_;
  // The step stays in the upper range: 0x7FFFFFFF is followed by 0x80000000, and 0xFFFFFFFE wraps
  // back to 0x7FFFFFFF, which leaves out the value for no command.
  nextVectorCmdId_ = nextVectorCmdIdAfter(id);
  return id;
}

HRESULT CCommandMgr::GetNewCmdID(unsigned int* u_puiCmdID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCmdID);
  *u_puiCmdID = newCmdId();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetNewVectorCmdID(unsigned int* u_puiCmdID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCmdID);
  *u_puiCmdID = newVectorCmdId();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::SetUndoMode(_EUndoMode u_eUndoMode) {
  undoMode_ = u_eUndoMode;
  return S_OK;
}

_EUndoMode CCommandMgr::undoMode() { return undoMode_; }

HRESULT CCommandMgr::GetUndoRedoStorage(IUndoRedoStorage** u_ppStorage) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppStorage);
  *u_ppStorage = nullptr;
  // Without a storage the caller gets null and success, so the pointer must be tested as well as
  // the result.
  if (storage_) VEYRA_CHECK(queryInterface(storage_, u_ppStorage), storage_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetJobError(unsigned int u_uiCmdID, _QVComError* u_pError) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pError);
  *u_pError = _QVComError{};
  // The error was reset above, so an unknown id and a job without an exception look the same to
  // the caller.
  const auto read = reading();
  if (Job* job = findJob(u_uiCmdID))
    if (const auto e = job->param->GetException()) VeyraExc2Error(*e, u_pError);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetModuleIndexOfCmd(unsigned int u_uiCmdID, int* u_pinModuleIndex) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinModuleIndex);
  // The lock covers the whole search, since the entries found are read directly and not copied
  // first.
  const auto read = reading();
  *u_pinModuleIndex = -1;
  if (current_ && current_->uiHandle.uiCmdID == u_uiCmdID)
    *u_pinModuleIndex = current_->moduleIndex;
  else if (Job* job = findJob(u_uiCmdID))
    *u_pinModuleIndex = job->param->GetModuleIndex();
  else if (CActivePlugIn* open = findOpen(u_uiCmdID))
    *u_pinModuleIndex = open->moduleIndex;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetViewOfCmd(unsigned int u_uiCmdID, IVeyraView** u_ppView) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppView);
  *u_ppView = viewOfCmd(u_uiCmdID).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The local pointer takes its own reference under the lock, and Detach passes it to the caller,
// who must release it. An unknown id gives null.
HRESULT CCommandMgr::GetParameterArchive(unsigned int u_uiCmdID, CBinFileArchiver** u_ppArchive) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppArchive);
  const auto read = reading();
  ComPtr<CBinFileArchiver> a;
  if (Job* job = findJob(u_uiCmdID))
    a = job->param->parameterArchive();
  else if (CActivePlugIn* open = findOpen(u_uiCmdID))
    a = open->parameterArchive;
  *u_ppArchive = a.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetUndoStorageArchive(unsigned int u_uiCmdID, CBinFileArchiver** u_ppArchive) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppArchive);
  const auto read = reading();
  ComPtr<CBinFileArchiver> a;
  // Jobs come before open records, and vector-object changes, which GetParameterArchive does not
  // know, come last.
  if (Job* job = findJob(u_uiCmdID))
    a = job->param->undoArchive();
  else if (CActivePlugIn* open = findOpen(u_uiCmdID))
    a = open->undoArchive;
  else if (CVectorObjParam* change = findVectorCmd(u_uiCmdID))
    a = change->undoArchive();
  *u_ppArchive = a.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::GetPatternOfCmd(_CmdHandle* u_pCmdHandle, IPattern** u_ppPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  VEYRA_REQUIRE_OUT(u_ppPattern);
  *u_ppPattern = patternOfCmd(*u_pCmdHandle).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                    int u_inDataSize) {
  if (u_eReason == ObserverEvent_ThreadTerminated) {
    // The bytes are copied into a record below, so data of any other size is ignored.
    if (!u_pvData || u_inDataSize != static_cast<int>(sizeof(_ThreadTerminatedRecord))) return S_OK;
    // The worker's texts live only during this call: the queued end keeps copies.
    _ThreadTerminatedRecord record;
    std::memcpy(&record, u_pvData, sizeof record);
    auto name = std::make_shared<QString>(record.pbstrModuleName ? *record.pbstrModuleName : QString());
    auto path = std::make_shared<QString>(record.pbstrDstPath ? *record.pbstrDstPath : QString());
    const bool hadName = record.pbstrModuleName != nullptr;
    // jobEnded runs later through ui_, not inside the worker's call. The texts are held by shared
    // pointers because the posted function may be copied; the record's pointers are set to them
    // only when it runs.
    ui_->post([this, record, name, path, hadName]() mutable {
      // A missing module name stays null, while a missing path arrives as an empty string.
      record.pbstrModuleName = hadName ? name.get() : nullptr;
      record.pbstrDstPath = path.get();
      comGuard(*this, kCommandMgrFile, __LINE__, [&] { jobEnded(record); });
    });
    return S_OK;
  }
  // The flag stops nesting: a design destroyed while another's end is being handled is ignored
  // here.
  if (u_eReason != ObserverEvent_Destroy || inInformedAction_) return S_OK;
  inInformedAction_ = true;
  const HRESULT hr = comGuard(*this, kCommandMgrFile, __LINE__, [&] { patternDestroyed(u_ulInfoSource); });
  inInformedAction_ = false;
  return hr;
}

}  // namespace veyra::commands
