#pragma once
// The service lookup that a hosted control asks its site for, and the one service the
// program's sites answer: the download manager, through which a control downloads.
#include "platform/unknown.h"

struct IServiceProvider : IUnknown {
  VEYRA_INTERFACE(IServiceProvider, IUnknown, "{6D5140C1-7436-11CE-8034-00AA006009FA}")
  // *u_ppvObject is null unless the service was found and S_OK answered.
  virtual HRESULT QueryService(const GUID& u_guidService, REFIID u_riid, void** u_ppvObject) = 0;
};

// The download manager: its service id and its interface id are the same identifier.
inline constexpr GUID SID_SDownloadManager = GUID::parse("{988934A4-064B-11D3-BB80-00104B35E7F9}");
inline constexpr GUID IID_IDownloadManager = SID_SDownloadManager;
