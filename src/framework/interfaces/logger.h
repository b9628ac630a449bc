#pragma once
// The process log: one line per event.
#include <QString>

#include "platform/unknown.h"

struct ILogger : IUnknown {
  VEYRA_INTERFACE(ILogger, IUnknown, "{0751C5DF-C83B-11D3-92DB-0050041CE3D6}")
  // Writes one line. The text starts with "Error:", "Warning:", "Info:" or "Success:";
  // level 4096 is an ordinary line.
  virtual HRESULT WriteLog(int u_inLevel, const QString& u_bstrSourceFile, int u_inLine, const QString& u_bstrText) = 0;
  // Opens (creating folders as needed) and appends to the log file at path.
  virtual HRESULT Open(const QString& u_bstrPath) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT GetLogFileName(QString* u_pbstrPath) = 0;
};

// The ordinary level of a log line; the components use a few values above it.
constexpr int LogLevel_Normal = 4096;
