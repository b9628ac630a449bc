#pragma once
// The setup sheet offscreen in a process with the real settings store (in the test's private
// configuration folder), the real text manager, the observer service and the display on
// colord's sRGB profile (the colour fields convert).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/qstring_print.h"
#include "testsupport/test_design.h"
#include "ui/setup/colour_page.h"
#include "ui/setup/confirmation_page.h"
#include "ui/setup/directory_page.h"
#include "ui/setup/general_page.h"
#include "ui/setup/setup_dialog.h"
#include "ui/setup/system_page.h"

namespace veyra::setup::test {

class SetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    ComPtr<IGeneralSettings> s;
    DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), true);
  }
  void SetUp() override {
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
    ASSERT_TRUE(store);
    ASSERT_EQ(queryInterface(store.Get(), memory.ReleaseAndGetAddressOf()), S_OK);
  }
  ComPtr<IGeneralSettings> store;
  ComPtr<IMemorySettings> memory;
};

}  // namespace veyra::setup::test
