#pragma once
// The printer manager: CUPS's usable queues numbered 0..n-1, the RGB file printer n and the
// Lab file printer n+1, each made on first request and kept until the next load, and the
// last used printer (in memory only).
#include <QPrinterInfo>
#include <mutex>
#include <vector>

#include "framework/interfaces/printer_mgr.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::print {

class CPrinterMgr : public ComObject<CPrinterMgr, IPrinterMgr, CQVErrorImpl, CObserverImpl<CPrinterMgr>> {
 public:
  CPrinterMgr() : ComObject(true) {}

  HRESULT LoadInstalledPrinters(unsigned int* size) override;
  HRESULT GetNrOfPrinters(unsigned int* value) override;
  HRESULT GetPrinterObj(unsigned int nr, IPrinter** printer) override;
  HRESULT SetLastUsedPrinter(int nr) override;
  HRESULT GetLastUsedPrinter(int* nr) override;
  HRESULT FindDefaultPrinter(IPrinter** printer, unsigned int* nr) override;
  HRESULT RefreshInstalledPrinters(unsigned int* size) override;

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  ComPtr<IPrinter> make(unsigned int nr);

  std::mutex mutex_;
  std::vector<QPrinterInfo> queues_;
  std::vector<ComPtr<IPrinter>> cache_;
  int lastUsed_ = -1;
};

}  // namespace veyra::print
