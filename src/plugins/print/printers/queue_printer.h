#pragma once
// One CUPS queue as a printer. Its device settings start from the queue's defaults and are
// applied to the QPrinter a job draws on. Every method holds the printer's lock: the job's
// worker copies it (CopyFrom) while the user-interface thread may read it.
#include <QPrinterInfo>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/interfaces/printer_mgr.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "queue_papers.h"

class QPrinter;

namespace veyra::print {

// The queues in CUPS's order, less those without page sizes (raw queues), each of which is
// told with an Info line when log is set.
std::vector<QPrinterInfo> usableQueues(bool log);

class CPrinter : public ComObject<CPrinter, IPrinter, CQVErrorImpl> {
 public:
  CPrinter();
  ~CPrinter() override;
  // Takes the queue as its printer record (the manager's road of SetPrinterInfo2).
  void setQueue(const QPrinterInfo& queue);

  HRESULT GetName(QString* name) override;
  HRESULT GetCommunicationPort(QString* port) override;
  HRESULT GetDevice(QString* device) override;
  HRESULT GetDriver(QString* driver) override;
  HRESULT ShowProperties(QWidget* parent, int* status) override;
  HRESULT GetResolutionDPI(unsigned int* x, unsigned int* y) override;
  HRESULT GetPaperName(unsigned int nr, QString* name) override;
  HRESULT GetNrOfSupportedPapers(unsigned int* count) override;
  HRESULT GetPaperSize(unsigned int nr, QPoint* size) override;
  HRESULT GetCurrentPaperNr(unsigned int* nr) override;
  HRESULT GetPrintableAreaInfo(double* offX, double* offY, double* w, double* h) override;
  HRESULT GetOrientation(short* orientation) override;
  HRESULT GetDevMode(VeyraDevMode** mode) override;
  HRESULT GetDevModeRemote(QByteArray* bytes) override;
  HRESULT GetLocation(QString* location) override;
  HRESULT GetStatus(QString* status) override;
  HRESULT GetICMPath(QString* path) override;
  HRESULT SetPrinterInfo2(int queue) override;
  HRESULT GetUseICC(char* on) override;
  HRESULT SetUseICC(char on) override;
  HRESULT GetICMProfiles(QChar delimiter, QString* profiles) override;
  HRESULT CopyFrom(IPrinter* other) override;
  HRESULT SetICMProfile(const QString& path) override;
  HRESULT SetResolutionDPI(unsigned int x, unsigned int y, char* changed) override;
  HRESULT IsLab(char* lab) override;
  HRESULT IsFilePrinter(char* file) override;
  HRESULT SetSpecialPreview(char on) override;
  HRESULT GetSpecialPreview(char* on) override;
  HRESULT GetPaintDevice(QPaintDevice** device) override;
  HRESULT GetActiveICMProfilePath(QString* path, char* own) override;
  HRESULT RefreshQueue(QString* lost, QString* taken) override;
  HRESULT GetStopReason(QString* reason) override;

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  void ensureDevMode();
  void readPapers();
  const std::vector<QueuePaper>& papers();
  QPrinter& applied();
  QString icmPath();
  void refreshStatus();
  bool paperOffered();
  // The queue's state as the last refresh found it, and a stopped queue's reason.
  struct QueueState {
    std::atomic<int> state{0};  // 0 ready, 1 busy, 2 stopped, 3 gone from CUPS
    std::mutex mutex;
    QString reason;
    void read(const QString& queue);
  };

  mutable std::recursive_mutex mutex_;
  QPrinterInfo queue_;
  bool hasDevMode_ = false;
  VeyraDevMode devMode_;
  bool papersRead_ = false;
  std::vector<QueuePaper> papers_;
  QString icmPath_;
  bool useICC_ = true;
  bool specialPreview_ = false;
  std::unique_ptr<QPrinter> printer_;
  // The status as the last refresh found it; one refresh runs at a time, off this thread.
  std::shared_ptr<QueueState> state_;
  std::shared_ptr<std::atomic<bool>> refreshing_;
};

}  // namespace veyra::print
