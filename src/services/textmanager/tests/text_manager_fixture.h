/*
 * Gives each test a new settings store and logger, published in the process-wide service slots,
 * and withdraws them afterwards. A test first prepares the fakes and then assigns tm = create(),
 * because the manager reads the store in its constructor. result() and the logger's lines then
 * show what a message did.
 */
#pragma once
// A text manager with its peers published: a settings store, a logger and, when asked,
// an observer service; background-job mode is switched per test.
#include <gtest/gtest.h>

#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/text_manager_object_p.h"
#include "services/textmanager/unattended.h"
#include "testsupport/service_fakes.h"

namespace veyra::test {

// At namespace scope so that the captureless lambda handed over in SetUp can read it.
inline bool g_backgroundJob = false;

class TextManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_backgroundJob = false;
    veyra::textmanager::setBackgroundJobModeQuery([] { return g_backgroundJob; });
    DllSetVeyraRegistry(settings.Get());
    DllSetLogger(logger.Get());
  }
  void TearDown() override {
    // Released before the services are withdrawn, since its destructor may still call the observer
    // service.
    tm.Reset();
    DllReleaseLexivar();
    DllReleaseVeyraRegistry();
    DllReleaseLogger();
    DllReleaseObserver();
    veyra::textmanager::setBackgroundJobModeQuery(nullptr);
  }

  ComPtr<ITextManager> create() {
    ComPtr<ITextManager> p;
    EXPECT_EQ(createInstance<ITextManager>(CLSID_TextManager, p.ReleaseAndGetAddressOf()), S_OK);
    return p;
  }
  int result() {
    int r = 0;
    EXPECT_EQ(tm->GetResult(&r), S_OK);
    return r;
  }
  int logLinesStartingWith(const QString& head) const {
    int n = 0;
    for (const QString& l : logger->lines()) n += l.startsWith(head);
    return n;
  }

  ComPtr<FakeGeneralSettings> settings = makeComObject<FakeGeneralSettings>();
  ComPtr<FakeLogger> logger = makeComObject<FakeLogger>();
  ComPtr<ITextManager> tm;
};

}  // namespace veyra::test
