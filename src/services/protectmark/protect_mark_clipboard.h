#pragma once
// The protect-mark clipboard of the process: the array the screen displays exchange, kept
// here, told to its observers after every store. The program creates one at start-up and
// publishes it (DllSetProtectMarkClipboard).
#include <vector>

#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::protectmark {

class CProtectMarkClipboard : public ComObject<CProtectMarkClipboard, IProtectMarkClipboard, IProtectMarkArray,
                                               CQVErrorImpl, CObserverImpl<CProtectMarkClipboard>> {
 public:
  CProtectMarkClipboard() : ComObject(true) {}

  HRESULT GetArray(short* count, char** entries) override;
  HRESULT SetArray(unsigned short count, const char* entries) override;
  // It observes nothing.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  std::vector<char> entries_;
};

}  // namespace veyra::protectmark
