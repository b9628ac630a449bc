#pragma once
// A small colour-information command for the recorder's tests: it owns a job recorder,
// supplies the dialog state the trailer is written from, and saves and loads its parameters
// through the recorder.
#include <gtest/gtest.h>

#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/host_access.h"
#include "platform/com_object.h"
#include "plugins/base/plugin_impl.h"
#include "plugins/colorinfo/color_info_job_recorder.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo::test {

// A host without a design: enough for the command's InitCommand.
class NoDesignHost final : public ComObject<NoDesignHost, IHostAccess> {
 public:
  HRESULT GetPattern(_CmdHandle*, IPattern** out) override {
    *out = nullptr;
    return S_OK;
  }
};

class FakeColorInfoCommand final : public CPlugInImpl, public ColorInfoJobSource {
 public:
  FakeColorInfoCommand() : CPlugInImpl({1, 2, 3, 4, 5}) {}

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed*) override { return E_NOTIMPL; }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed*) override { return E_NOTIMPL; }
  HRESULT UpdateParameter() override {
    VEYRA_COM_TRY
    recorder.SaveParameters();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT LoadParameter() override {
    VEYRA_COM_TRY
    recorder.LoadParameters();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  int GetModuleNumber() override { return 4113; }
  void Run(bool) override {}
  bool IsModelSelected(unsigned short, unsigned short) override { return false; }
  bool IsModelChanged(unsigned short, unsigned short) override { return false; }

  JobTrailer CollectJobTrailer() override { return trailer; }
  unsigned int GetDesignPixelWidth(int fileId) override {
    EXPECT_EQ(fileId, 1);
    return designWidth;
  }

  JobTrailer trailer;
  unsigned int designWidth = 0;
  CColorInfoJobRecorder recorder{*this, *this};
};

// The command with its host advised, released through final destroy.
struct CommandHolder {
  CommandHolder() {
    DWORD cookie = 0;
    cmd->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host.Get()), &cookie);
    EXPECT_EQ(cmd->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
  }
  ~CommandHolder() {
    cmd = nullptr;
    if (end) {
      EXPECT_EQ(end->FinalDestroy(), S_OK);
    }
  }
  CommandHolder(const CommandHolder&) = delete;
  CommandHolder& operator=(const CommandHolder&) = delete;

  ComPtr<NoDesignHost> host = makeComObject<NoDesignHost>();
  ComPtr<FakeColorInfoCommand> cmd = makeComObject<FakeColorInfoCommand>();
  ComPtr<IFinalDestroy> end;
};

// The whole archive as it stands; the position is left at its end.
inline QByteArray archiveBytes(CBinFileArchiver& a) {
  QByteArray bytes(static_cast<qsizetype>(a.GetLength()), '\0');
  a.Seek(0, 0);
  a.LoadBuffer(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

}  // namespace veyra::colorinfo::test
