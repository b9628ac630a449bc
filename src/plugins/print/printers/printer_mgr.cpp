/*
 * Hands out printer objects by number from two parallel lists: the queues, and a cache with two
 * more slots for the file printers. Loading empties the cache, refreshing carries its objects over
 * by queue name, and GetPrinterObj() fills a slot when it is first asked for. One non-recursive
 * mutex guards the lists and the last used number, so code holding it must not call a method that
 * locks it again.
 */
#include "printer_mgr.h"

#include <QPrinterInfo>
#include <algorithm>

#include "error_numbers.h"
#include "file_printer.h"
#include "framework/veyra_exception.h"
#include "queue_printer.h"

namespace veyra::print {

HRESULT CPrinterMgr::LoadInstalledPrinters(unsigned int* size) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(size);
  // Asked before the lock is taken, so that a slow answer from CUPS does not hold up other
  // callers.
  std::vector<QPrinterInfo> queues = usableQueues(true);
  std::lock_guard lock(mutex_);
  queues_ = std::move(queues);
  // Three queues make five slots: 0 to 2 for the queues, 3 and 4 for the file printers.
  cache_.assign(queues_.size() + 2, nullptr);
  *size = unsigned(cache_.size());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The objects of the queues CUPS still lists move to their new numbers (their settings, a
// chosen paper, stay); a queue added gets an empty slot, one deleted goes.
HRESULT CPrinterMgr::RefreshInstalledPrinters(unsigned int* size) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(size);
  std::vector<QPrinterInfo> queues = usableQueues(false);
  std::lock_guard lock(mutex_);
  const std::size_t before = queues_.size();
  std::vector<ComPtr<IPrinter>> cache(queues.size() + 2);
  // Stays -1 if the last used queue is gone. When A, B, C become A, C, a last used 2 (C) turns
  // into 1, 1 (B) into -1, and the file printers move from 3 and 4 to 2 and 3.
  int lastUsed = -1;
  for (std::size_t i = 0; i < queues.size(); ++i) {
    const auto old = std::find_if(queues_.begin(), queues_.end(),
                                  [&](const QPrinterInfo& q) { return q.printerName() == queues[i].printerName(); });
    if (old == queues_.end()) continue;
    const std::size_t was = std::size_t(old - queues_.begin());
    if (was < cache_.size()) cache[i] = cache_[was];
    if (lastUsed_ == int(was)) lastUsed = int(i);
  }
  for (std::size_t k = 0; k < 2 && before + k < cache_.size(); ++k) {
    cache[queues.size() + k] = cache_[before + k];
    if (lastUsed_ == int(before + k)) lastUsed = int(queues.size() + k);
  }
  // Before the first load there are no slots to renumber from, so a number set earlier is kept.
  if (!cache_.empty()) lastUsed_ = lastUsed;
  queues_ = std::move(queues);
  cache_ = std::move(cache);
  *size = unsigned(cache_.size());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinterMgr::GetNrOfPrinters(unsigned int* value) {
  if (!value) return E_POINTER;
  std::lock_guard lock(mutex_);
  *value = unsigned(cache_.size());
  return S_OK;
}

// A queue removed since the load keeps the record the load read.
ComPtr<IPrinter> CPrinterMgr::make(unsigned int nr) {
  // Runs under the lock GetPrinterObj() holds. The GetDevMode(nullptr) below fetches no record,
  // but makes a queue printer fill in its default settings now.
  const std::size_t n = queues_.size();
  ComPtr<IPrinter> printer;
  if (nr < n) {
    ComPtr<CPrinter> queue = makeComObject<CPrinter>();
    queue->setQueue(queues_[nr]);
    printer = queue;
  } else {
    ComPtr<CFilePrinter> file = makeComObject<CFilePrinter>();
    VEYRA_CHECK(file->SetPrinterInfo2(nr == n ? 0 : 1), file->identity());
    printer = file;
  }
  (void)printer->GetDevMode(nullptr);
  return printer;
}

HRESULT CPrinterMgr::GetPrinterObj(unsigned int nr, IPrinter** printer) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(printer);
  *printer = nullptr;
  std::lock_guard lock(mutex_);
  if (nr >= cache_.size())
    VEYRA_THROW_TEXT(err::OutOfRange, QStringLiteral("Printer %1 of %2").arg(nr).arg(cache_.size()));
  // If make() throws, the slot stays null and the next request tries again. The temporary ComPtr
  // adds a reference that Detach() passes to the caller; the cache keeps its own.
  if (!cache_[nr]) cache_[nr] = make(nr);
  *printer = ComPtr<IPrinter>(cache_[nr]).Detach();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinterMgr::SetLastUsedPrinter(int nr) {
  VEYRA_COM_TRY {
    std::lock_guard lock(mutex_);
    lastUsed_ = nr;
  }
  // The inner block has released the mutex, so an observer may call GetLastUsedPrinter() from here
  // without a deadlock.
  VEYRA_CHECK(InformObservers(ObserverEvent_LastUsedPrinterChanged, nullptr, 0), identity());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrinterMgr::GetLastUsedPrinter(int* nr) {
  if (!nr) return E_POINTER;
  std::lock_guard lock(mutex_);
  *nr = lastUsed_;
  return S_OK;
}

// CUPS's default queue stands for the Windows default printer.
HRESULT CPrinterMgr::FindDefaultPrinter(IPrinter** printer, unsigned int* nr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(nr);
  const QString name = QPrinterInfo::defaultPrinterName();
  std::lock_guard lock(mutex_);
  // With no match the number becomes the queue count plus 2, one past the Lab printer, and
  // GetPrinterObj() reports it as out of range.
  const auto it = std::find_if(queues_.begin(), queues_.end(),
                               [&](const QPrinterInfo& q) { return !name.isEmpty() && q.printerName() == name; });
  *nr = unsigned(it - queues_.begin()) + (it == queues_.end() ? 2 : 0);
  VEYRA_COM_CATCH(*this)
  return GetPrinterObj(*nr, printer);
}

}  // namespace veyra::print
