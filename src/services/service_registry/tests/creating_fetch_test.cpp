/*
 * Checks that a fetch without create yields null, and that one with create throws while no class
 * is registered for the service.
 */
#include <gtest/gtest.h>

#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

TEST(CreatingFetch, WithoutCreateNothingIsMadeAndAMissingClassThrows) {
  // Starting from 1 instead of null shows that the getter itself clears the pointer.
  ITextManager* tm = reinterpret_cast<ITextManager*>(1);
  DllGetLexivar(&tm, false);
  EXPECT_EQ(tm, nullptr);
  IGeneralSettings* settings = reinterpret_cast<IGeneralSettings*>(1);
  DllGetVeyraRegistry(&settings, false);
  EXPECT_EQ(settings, nullptr);

  ASSERT_FALSE(veyra::ClassTable::instance().find(CLSID_TextManager));
  EXPECT_THROW(DllGetLexivar(&tm, true), CVeyraException);
  EXPECT_EQ(tm, nullptr);
  EXPECT_THROW(DllGetVeyraRegistry(&settings, true), CVeyraException);
  EXPECT_EQ(settings, nullptr);
}
