// The built library exports exactly the 48 functions and the class, with undecorated names.
#include <cstdio>
#include <set>
#include <string>

#include "drivers/engraver_board/tests/board_fixture.h"

namespace engraver_board::test {
namespace {

// Lists the dynamic symbols of the built library with nm and sorts them into flat functions, class
// members and strays. A missing, added or accidentally exported function fails the test.
TEST(Exports, ExactlyTheFunctionsAndTheClass) {
  FILE* nm = popen("nm -D --defined-only --format=posix " ODDRANE_LIBRARY, "r");
  ASSERT_TRUE(nm);
  std::set<std::string> functions;
  std::set<std::string> other;
  char line[1024];
  while (std::fgets(line, sizeof(line), nm)) {
    // In this output format the symbol's name comes first and ends at the first space.
    const std::string name(line, std::string(line).find(' '));
    if (name.rfind("VORNDRV_", 0) == 0)
      functions.insert(name);
    else if (name.find("CVORNDriver") == std::string::npos && name.find("11CVORNDriver") == std::string::npos)
      other.insert(name);
  }
  ASSERT_EQ(pclose(nm), 0);
  EXPECT_EQ(functions.size(), 48u);
  EXPECT_TRUE(functions.count("VORNDRV_InstallDriver") && functions.count("VORNDRV_SetFacilities"));
  EXPECT_TRUE(other.empty()) << *other.begin();
}

}  // namespace
}  // namespace engraver_board::test
