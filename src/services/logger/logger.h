#pragma once
// The process log: one line per event, appended to the log file and handed to the
// operating system at once, so that a crash loses no line that was written.
#include <mutex>

#include "framework/interfaces/logger.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

constexpr CLSID CLSID_Logger = GUID::parse("{D7BD0F84-AEC6-488F-A456-DD0A7A912EE5}");

namespace veyra::logger {

class CLogger : public ComObject<CLogger, ILogger, CQVErrorImpl> {
 public:
  ~CLogger() override;

  // Before Open (and after Close) lines go nowhere and the call succeeds. A line that
  // cannot be written (disk full) answers E_FAIL; the first failure after a good line
  // leaves an error record, so a long outage does not pile records up.
  HRESULT WriteLog(int u_inLevel, const QString& u_bstrSourceFile, int u_inLine, const QString& u_bstrText) override;
  // Switches to the file at the path only once it is open; on failure the previous file
  // stays in use.
  HRESULT Open(const QString& u_bstrPath) override;
  HRESULT Close() override;
  HRESULT GetLogFileName(QString* u_pbstrPath) override;

 private:
  void closeFile();  // under the lock

  std::mutex lock_;
  int fd_ = -1;
  QString path_;
  bool failing_ = false;
};

}  // namespace veyra::logger
