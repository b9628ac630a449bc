// The time registration is another party's component, built to the places of its methods alone:
// a caller that knows only those places reaches the method the program means by each.
#include <gtest/gtest.h>

#include "testsupport/time_registration_fake.h"

namespace {

using veyra::test::CFakeTimeReg;

// The object's table of methods as such a caller sees it: QueryInterface, AddRef and Release,
// then the registration's methods from the first on.
template <class Fn>
Fn method(ITimeRegistration* object, int place) {
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<Fn>(table[2 + place]);
}

TEST(TimeRegistrationLayout, AnOutsideCallerReachesEachMethodAtItsFixedPlace) {
  const ComPtr<CFakeTimeReg> fake = makeComObject<CFakeTimeReg>();
  ITimeRegistration* reg = fake.Get();
  using ModuleCall = HRESULT (*)(ITimeRegistration*, int);
  using NameCall = HRESULT (*)(ITimeRegistration*, const QString&, int);
  using ProjectCall = HRESULT (*)(ITimeRegistration*, GUID);

  EXPECT_EQ(method<NameCall>(reg, 4)(reg, QStringLiteral("New"), 4140), S_OK);
  EXPECT_EQ(method<ModuleCall>(reg, 1)(reg, 4140), S_OK);
  EXPECT_EQ(method<ModuleCall>(reg, 2)(reg, 4140), S_OK);
  const std::vector<QString> expected{QStringLiteral("name New 4140"), QStringLiteral("start 4140"),
                                      QStringLiteral("stop 4140")};
  EXPECT_EQ(fake->moduleWork, expected) << "fourth: name with number, first: start, second: stop";

  const GUID project = GUID::parse("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  EXPECT_EQ(method<ProjectCall>(reg, 6)(reg, project), S_OK);
  ASSERT_EQ(fake->reported.size(), 1u) << "sixth: the current project";
  EXPECT_EQ(fake->reported[0], project);
}

}  // namespace
