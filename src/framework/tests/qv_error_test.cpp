#include <gtest/gtest.h>

#include "framework/qv_error.h"

namespace {
class CThing : public ComObject<CThing, CQVErrorImpl> {};
}  // namespace

TEST(ErrorStore, RecordsComeBackNewestFirst) {
  auto thing = makeComObject<CThing>();
  thing->AddError(10, 1, "a.cpp");
  thing->AddError(20, 2, "b.cpp");
  _QVComError r;
  ASSERT_EQ(thing->GetAllInfo(&r), S_OK);
  EXPECT_EQ(r.inErrNumber, 20);
  ASSERT_EQ(thing->GetAllInfo(&r), S_OK);
  EXPECT_EQ(r.inErrNumber, 10);
  EXPECT_EQ(thing->GetAllInfo(&r), E_POINTER);
}
