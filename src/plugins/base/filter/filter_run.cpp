// The filter base's run: the destination, the parameter blocks and events, the sub-threads
// (or the caller alone), and the first real failure of any of them.
#include <new>
#include <system_error>

#include "framework/interfaces/progress.h"
#include "plugins/base/filter/error_numbers.h"
#include "plugins/base/filter/filter_thread_proc.h"
#include "plugins/base/filter/plugin_filter_impl.h"
#include "plugins/base/plugin_services.h"

namespace veyra {

// The object lock is held except while sub-threads run. Locals of the try block, the lock and the
// parameter blocks among them, are gone before the catch code runs, so ReleaseRunResources starts
// after this lock is given up and block 0 has dropped the shared state.
void CPlugInFilterImpl::Run(bool foreground) {
  try {
    std::unique_lock lock(objectLock());
    unsigned short currentPackage = 0;
    if (const ComPtr<IPattern> source = sourceOrHost())
      VEYRA_CHECK(source->GetCurrentPackage(&currentPackage), source.Get());
    prepareDestination();
    // A run in the caller has no one to start further sub-threads: it uses one.
    const unsigned int asked = std::max(GetNrOfSubThreads(), 1u);
    // With 4 sub-threads asked for, a foreground run takes n = 1 and tells the progress display;
    // an answer of 0 counts as 1.
    const unsigned int n = foreground ? 1u : asked;
    if (n != asked)
      if (const ComPtr<IProgress> progress = plugin::progressManager())
        VEYRA_CHECK(progress->SetNrOfSubThreads(ownHandle().uiCmdID, n, IsDisplayingSlowest() ? 1 : 0), progress.Get());
    std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>> blocks;
    for (unsigned int i = 0; i < n; ++i) blocks.push_back(std::make_unique<CFilterNoOverlapThreadPara>());
    makeEvents(n);
    // Block 0 must be filled first: sharing its state creates that state, sized by block 0's
    // m_uiSubThreads, which would still be the default 1 if another block came earlier.
    for (unsigned int i = 0; i < n; ++i) FillThreadPara(blocks, i, currentPackage, foreground);
    if (foreground) {
      FilterLinesNoOverlapThreadProc(blocks[0].get());
    } else {
      // The sub-threads call back into the object: they run without the lock.
      lock.unlock();
      runSubThreads(blocks);
      lock.lock();
    }
    blocks[0]->GetNoOverlapState()->RemovePendingTempModel();
    // Blocks are searched in index order, so of two real failures the lower sub-thread's is
    // thrown, even if it came later. If sub-thread 2 fails and 0 and 1 stop with AbortedByOther,
    // sub-thread 2's error comes out.
    for (const auto& block : blocks)
      if (const CVeyraException* failure = block->StoredFailure();
          failure && failure->errNumber() != filter::err::AbortedByOther)
        throw CVeyraException(*failure);
    AfterRun();
  } catch (...) {
    // A failure of the cleanup is only recorded, so the exception that ended the run stays the one
    // passed on.
    try {
      ReleaseRunResources();
    } catch (...) {
      recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CPlugInFilterImpl::prepareDestination() {
  if (!IsResultingInNewDesign()) return;
  const ComPtr<IPattern> source = sourceOrHost();
  VEYRA_REQUIRE_IN(source.Get());
  if (!srcRaw_) VEYRA_CHECK(source->GetRawData(srcRaw_.ReleaseAndGetAddressOf()), source.Get());
  VEYRA_REQUIRE_IN(srcRaw_.Get());
  VEYRA_CHECK(srcRaw_->Clone(dstRaw_.ReleaseAndGetAddressOf()), srcRaw_.Get());
  AdaptDstSize();
  dst_ = CreateDstPattern(source.Get(), dstRaw_.Get(), dstPatternMode(), -1, writesDirectly() ? 1 : 0);
  VEYRA_REQUIRE_IN(dst_.Get());
}

// As GetPattern (0): the held source design, else the host's.
ComPtr<IPattern> CPlugInFilterImpl::sourceOrHost() {
  ComPtr<IPattern> source = sourceDesign();
  if (!source) source = Fire_GetPattern(handleFor(0));
  return source;
}

// Makes n finished events, then n - 1 ready and n - 1 start events, as the leader needs neither of
// the latter. For n = 4 that is 10: 0 to 3 finished, 4 to 6 ready, 7 to 9 start. The blocks keep
// spans into eventPtrs_, so it must not change while they are in use.
void CPlugInFilterImpl::makeEvents(unsigned int n) {
  eventPtrs_.clear();
  events_.clear();
  for (unsigned int i = 0; i < 3 * n - 2; ++i) {
    events_.push_back(std::make_unique<Event>(Event::Reset::Manual, false));
    eventPtrs_.push_back(events_.back().get());
  }
}

void CPlugInFilterImpl::FillThreadPara(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks, unsigned int i,
                                       unsigned short currentPackage, bool foreground) {
  const auto n = static_cast<unsigned int>(blocks.size());
  CFilterNoOverlapThreadPara& block = *blocks[i];
  block.m_uiSubThread = i;
  block.m_uiSubThreads = n;
  block.m_uiCmdID = ownHandle().uiCmdID;
  block.RegisterCommand(static_cast<IVeyraCommand*>(this));
  block.m_pFinished = eventPtrs_[i];
  const std::span<Event* const> all(eventPtrs_);
  block.m_ReadyEvents = all.subspan(n, n - 1);
  block.m_StartEvents = all.subspan(2 * n - 1, n - 1);
  block.ShareStateOf(*blocks[0]);
  block.m_boPreview = jobKind() == JobKind_Preview ? 1 : 0;
  block.m_boSingleThread = foreground ? 1 : 0;
  block.m_boAllPackagesWithBkg = IsResultingInNewDesign() ? 1 : 0;
  block.m_boPackagesToLast = ProcessesAllPackages() ? 1 : 0;
  const int package = GetPackageToProcess();
  block.m_shPackage = static_cast<short>(package == -1 ? currentPackage : package);
  block.m_usLastPackage = GetLastPackage();
  block.m_boTempModel = GetThreadOption1() ? 1 : 0;
  block.m_boWriteBack = GetThreadOption2() ? 1 : 0;
  block.m_boSwapPixmapType = GetThreadOption3() ? 1 : 0;
  block.m_uiTurns = GetThreadOption4();
  block.m_uiLineWidth = srcHeight_;
}

// Waits for just the threads that did start. If block 2 of 4 cannot start, its AbortAll sets the
// ready events of sub-threads 2 and 3 too, so a leader waiting for them wakes and stops.
void CPlugInFilterImpl::runSubThreads(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks) {
  std::vector<std::thread> started;
  for (auto& block : blocks) {
    CFilterThreadPara* para = block.get();
    try {
      started.push_back(StartSubThread([para] { FilterLinesNoOverlapThreadProc(para); }));
    } catch (...) {
      // Its finished event will never be set: the started ones are stopped and waited for.
      para->AbortAll(CVeyraException(CVeyraException::OutOfMemory, VEYRA_SOURCE_FILE, __LINE__)
                         .setText(QStringLiteral("A sub-thread of the filter could not be started.")));
      break;
    }
  }
  bool waited = true;
  // The wait stands left of && so that a failed one does not skip the waits after it.
  for (std::size_t i = 0; i < started.size(); ++i) waited = blocks[i]->m_pFinished->wait(INFINITE) && waited;
  // Joining comes before the throw: destroying a std::thread that is still joinable ends the
  // program.
  for (std::thread& t : started) t.join();
  if (!waited) VEYRA_THROW(filter::err::WaitFailed);
}

}  // namespace veyra
