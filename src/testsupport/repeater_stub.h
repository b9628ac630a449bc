/*
 * Each method fails without touching its arguments, so a call that a fake has not overridden comes
 * back to the caller as a failed HRESULT, with buffers and line data unchanged.
 */
#pragma once
// IRepeater answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/repeater.h.
#include "framework/interfaces/repeater.h"
#include "platform/com_object.h"

namespace veyra::test {

// Every method is marked override, so a signature changed in IRepeater stops the build here
// instead of leaving a function that nobody calls. A fake should mark its own methods the same
// way.
class RepeaterStub : public IRepeater {
 public:
  using com_interfaces = veyra::Interfaces<IRepeater>;
  // The target buffer is not cleared either: a caller that goes on after the failure reads
  // whatever the buffer held before.
  HRESULT CopyBlockToBuffer(unsigned short, unsigned int, int, int, unsigned char*, int, int, int, int, int, int,
                            double, double, _EBufferMode) override {
    return E_NOTIMPL;
  }
  HRESULT CopyBlockToLines(unsigned short, unsigned int, int, int, ILineData**, int, int, int, int, int, int, char,
                           double, double) override {
    return E_NOTIMPL;
  }
  HRESULT CopyBlockFromBuffer(void*, int, int, int, int, unsigned short, unsigned int, int, int, int, int, _EBufferMode,
                              char) override {
    return E_NOTIMPL;
  }
  // The copying and the applying calls are separate methods and none forwards to another, so a
  // fake that overrides one of them still fails on the others.
  HRESULT ApplyBlockFromBuffer(void*, int, int, int, int, unsigned short, unsigned int, int, int, int, int,
                               _EBufferMode, _EBufferApplyMode, void*, _EBufferApplyIteration) override {
    return E_NOTIMPL;
  }
  HRESULT ApplyBlockFromLines(ILineData**, int, int, int, int, unsigned short, unsigned int, int, int, int, int,
                              _EBufferMode, _EBufferApplyMode, void*, _EBufferApplyIteration) override {
    return E_NOTIMPL;
  }
  HRESULT CopyBlockFromLines(ILineData**, int, int, int, int, unsigned short, unsigned int, int, int, int, int,
                             char) override {
    return E_NOTIMPL;
  }
  HRESULT SetBlock(unsigned short, unsigned int, int, int, int, int, unsigned int, char) override { return E_NOTIMPL; }
  HRESULT CopyBlockToBufferSubPixels(unsigned short, unsigned int, double, double, void*, int, int, int, int, int, int,
                                     double, double, _EBufferMode) override {
    return E_NOTIMPL;
  }
  HRESULT CopyFramedBlockToBuffer(unsigned short, unsigned int, int, int, void*, int, int, int, int, int, int, double,
                                  double, _EBufferMode, unsigned int, char) override {
    return E_NOTIMPL;
  }
  HRESULT DeactivateThread(unsigned long) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
