// A test program whose tests make or open full designs runs in a design process: the
// observer service, the display on sRGB, the texts and the test vector object class, and no
// colour books.
#include <gtest/gtest.h>

#include "testsupport/test_design.h"

namespace {

class DesignProcessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { veyra::test::prepareDesignProcess(); }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new DesignProcessEnvironment);

}  // namespace
