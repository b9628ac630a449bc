#include "app/shell/frame/control_site.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>

#include "app/shell/frame/main_frame.h"
#include "platform/class_table.h"

namespace veyra::shell {
namespace {

// A download manager of the test's own; it answers only the download-manager interface.
struct IDownloadManagerProbe : IUnknown {
  VEYRA_INTERFACE(IDownloadManagerProbe, IUnknown, "{988934A4-064B-11D3-BB80-00104B35E7F9}")
};
class DownloadManager : public ComObject<DownloadManager, IDownloadManagerProbe> {};
constexpr GUID kManagerClass = GUID::parse("{5B0C3A7E-91D2-4F6A-8E13-2C7D4B9A0F61}");

class ControlSite : public ::testing::Test {
 protected:
  void registerManager(ClassFactoryFn create) {
    ClassTable::instance().registerClass({kManagerClass,
                                          QStringLiteral("VeyraDLMgr.VeyraDownLoadMgr.1"),
                                          QStringLiteral("VeyraDLMgr.VeyraDownLoadMgr"),
                                          {},
                                          create,
                                          {}});
  }
  void TearDown() override { ClassTable::instance().unregisterClass(kManagerClass); }
  ComPtr<CCustomControlSite> site = makeComObject<CCustomControlSite>();
};

TEST_F(ControlSite, HandsOutTheRegisteredDownloadManagerForItsServiceAndInterfaceOnly) {
  registerManager([](REFIID riid, void** ppv) { return createComObject<DownloadManager>(riid, ppv); });
  void* out = nullptr;
  ASSERT_EQ(site->QueryService(SID_SDownloadManager, IID_IDownloadManager, &out), S_OK);
  ASSERT_NE(out, nullptr);
  static_cast<IUnknown*>(out)->Release();

  const GUID other = GUID::parse("{00000000-0000-0000-C000-000000000046}");
  const std::pair<GUID, GUID> refused[] = {
      {other, IID_IDownloadManager}, {SID_SDownloadManager, other}, {other, other}};
  for (const auto& [service, iid] : refused) {
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(site->QueryService(service, iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(ControlSite, AMissingOrFailingDownloadManagerAnswersNoInterface) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(site->QueryService(SID_SDownloadManager, IID_IDownloadManager, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  registerManager([](REFIID, void**) { return E_OUTOFMEMORY; });
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(site->QueryService(SID_SDownloadManager, IID_IDownloadManager, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ControlSite, AControlInTheFrameFindsTheFramesSiteAndOneElsewhereNone) {
  CMainFrame frame(CMainFrame::Options{});
  auto* control = new QLabel(&frame);
  EXPECT_EQ(controlSiteOf(control), frame.controlSite());
  EXPECT_NE(frame.controlSite(), nullptr);
  QMainWindow other;
  EXPECT_EQ(controlSiteOf(new QLabel(&other)), nullptr);
  EXPECT_EQ(controlSiteOf(nullptr), nullptr);
}

}  // namespace
}  // namespace veyra::shell
