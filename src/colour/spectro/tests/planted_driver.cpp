// Planted where a device type that is a path would lead: loading it ends the test run.
#include <cstdlib>

namespace {
[[maybe_unused]] const int planted = (std::abort(), 0);
}
