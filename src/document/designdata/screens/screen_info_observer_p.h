#pragma once
// The observer part of a screen record: the information source its output parameter sets
// watch, so that they end with the record. It ignores every event it is sent.
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::designdata {

class CScreenInfoObserver : public ComObject<CScreenInfoObserver, CQVErrorImpl, CObserverImpl<CScreenInfoObserver>> {
 public:
  CScreenInfoObserver() { GetObserver(); }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
};

}  // namespace veyra::designdata
