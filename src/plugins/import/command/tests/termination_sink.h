#pragma once
// The termination event of an import job, as the tests of the command on the host wait for it.
#include <cstring>

#include "framework/interfaces/observer.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::import::test {

class TerminationSink : public ComObject<TerminationSink, CQVErrorImpl, CObserverImpl<TerminationSink>> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) override {
    if (event == ObserverEvent_ThreadTerminated && data && size == int(sizeof(_ThreadTerminatedRecord))) {
      std::memcpy(&record, data, sizeof record);
      ended = true;
    }
    return S_OK;
  }
  _ThreadTerminatedRecord record;
  bool ended = false;
};

}  // namespace veyra::import::test
