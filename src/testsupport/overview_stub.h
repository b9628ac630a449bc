/*
 * Gives a fake a complete IOverview whose methods fail with E_NOTIMPL and leave their arguments
 * alone, so a test writes only the methods its subject calls. An output keeps the value the caller
 * gave it, so a caller that skips the result check reads its own initial value.
 */
#pragma once
// Every IOverview method answering E_NOTIMPL, for fakes that override what a test needs.
#include "framework/interfaces/overview.h"
#include "platform/com_object.h"

namespace veyra::test {

struct OverviewStub : IOverview {
  using com_interfaces = veyra::Interfaces<IOverview>;
  HRESULT IsValid(char*) override { return E_NOTIMPL; }
  HRESULT GetSize(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetSizeAndClear(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetTessarowOverview() override { return E_NOTIMPL; }
  HRESULT GetOverviewTRC(unsigned int*, unsigned int**) override { return E_NOTIMPL; }
  HRESULT SetOverviewTRC(IPattern*) override { return E_NOTIMPL; }
  HRESULT GetScaledRGBOverview(unsigned int, unsigned int**) override { return E_NOTIMPL; }
  HRESULT GetColorwayOverview(IPattern*, unsigned short, unsigned int, unsigned int**) override { return E_NOTIMPL; }
  HRESULT SetTessarowG08Overview(unsigned char*) override { return E_NOTIMPL; }
  // No pixel buffer is allocated here, so after the failure the caller has nothing to free.
  HRESULT CreateOverviewTRC(IPattern*, _ModelPosition*, unsigned short, unsigned short, _ERenderUse, unsigned int,
                            unsigned int**) override {
    return E_NOTIMPL;
  }
  HRESULT SetOverviewTRC_3_00(IPattern*) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
