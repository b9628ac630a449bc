// The framework is one library per process: the exception's type information, vtable and name
// that two component libraries see are the framework's own objects, not a copy in each library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "framework/veyra_exception.h"

namespace framework_once_test {

namespace {

// The tag file and the line library: two components that throw the exception and share no code.
constexpr const char* kComponents[] = {"libardley.so", "liblines.so"};

std::string libraryOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  return path.substr(path.find_last_of('/') + 1);
}

TEST(FrameworkOnce, ExceptionTypeInformationIsOneObjectAcrossComponentLibraries) {
  const std::type_info& here = typeid(CVeyraException);
  ASSERT_EQ(libraryOf(&here), "libframework.so");
  const std::string mangled = here.name();
  for (const char* component : kComponents) {
    // Both are linked, so no new load happens; a handle's lookup starts in the library itself.
    void* handle = dlopen(component, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << component << ": " << dlerror();
    for (const char* prefix : {"_ZTI", "_ZTV", "_ZTS"}) {
      const std::string symbol = prefix + mangled;
      void* seen = dlsym(handle, symbol.c_str());
      ASSERT_NE(seen, nullptr) << component << " " << symbol;
      EXPECT_EQ(libraryOf(seen), "libframework.so") << component << " " << symbol;
    }
    EXPECT_EQ(static_cast<const std::type_info*>(dlsym(handle, ("_ZTI" + mangled).c_str())), &here) << component;
    dlclose(handle);
  }
}

}  // namespace

}  // namespace framework_once_test
