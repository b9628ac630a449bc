// Every test of this folder runs with the real observer service and what a design needs.
#include <gtest/gtest.h>

#include "testsupport/test_design.h"

namespace {
class DesignProcess : public ::testing::Environment {
 public:
  void SetUp() override { veyra::test::prepareDesignProcess(); }
};
const auto* const g_design = ::testing::AddGlobalTestEnvironment(new DesignProcess);
}  // namespace
