/*
 * Calls the driver through its C functions with no instrument attached, then looks at the library
 * file itself. The handle tests share one registry for the whole process, so they compare its
 * count with the value found at the start. Calls report failure by returning 0, and the failure
 * stays with its handle until Lumetra_clearError. The last test runs nm on the built library and
 * compares the symbols with a fixed list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "colour/spectro/lumetra_driver.h"
#include "drivers/lumetrasf600/handle_registry_p.h"

namespace veyra::lumetrasf600 {
namespace {

// The '#' filling shows whether the call wrote anything: an untouched buffer comes back as
// "####...". size is what the driver is told, while the buffer stays at 1024 bytes, so callers
// must not pass more than that.
std::string errorText(LUMETRA_HANDLE h, int32_t size = 1024) {
  std::vector<char> buffer(1024, '#');
  LumetraText text{size, buffer.data()};
  Lumetra_getErrorInfo(h, &text);
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

TEST(DriverInterface, NamesItselfWithoutADevice) {
  char description[64];
  LumetraVersion version{0, {sizeof description, description}};
  Lumetra_getVersion(&version);
  EXPECT_EQ(version.version, 3);
  EXPECT_STREQ(description, "Spectrophotometer Datacolor SpectroFlash 600");
  // Room for five characters and the terminator, so the type name must arrive cut to "Datac".
  char type[6];
  LumetraText text{sizeof type, type};
  Lumetra_getType(&text);
  EXPECT_STREQ(type, "Datac");
}

TEST(DriverInterface, GrowsItsHandleTableByTwentyAndKeepsEveryHandleValid) {
  const std::size_t before = handleRegistry().count();
  std::vector<LUMETRA_HANDLE> handles;
  for (int i = 0; i < 25; ++i) handles.push_back(Lumetra_create());
  EXPECT_EQ(handleRegistry().count(), before + 25);
  // At least one slot stays free beyond the handles in use. With before at 0 and a growth of 20,
  // 25 handles need 26 slots, and the next multiple is 40.
  EXPECT_GE(handleRegistry().capacity(), before + 26);
  EXPECT_EQ(handleRegistry().capacity() % HandleRegistry::kGrowth, 0u);
  for (LUMETRA_HANDLE h : handles) {
    int32_t count = 0;
    EXPECT_EQ(Lumetra_getNumberOfReflections(h, &count), 1);
    EXPECT_EQ(count, 40);
  }
  // Destroying one handle must not disturb the others, so the remaining 24 are asked again before
  // each is destroyed.
  Lumetra_destroy(handles[0]);
  int32_t count = 0;
  EXPECT_EQ(Lumetra_getNumberOfReflections(handles[0], &count), 0);
  for (std::size_t i = 1; i < handles.size(); ++i) {
    EXPECT_EQ(Lumetra_getNumberOfReflections(handles[i], &count), 1);
    Lumetra_destroy(handles[i]);
  }
  EXPECT_EQ(handleRegistry().count(), before);
}

TEST(DriverInterface, RejectsHandlesItDidNotHandOutBeforeTouchingAnything) {
  LUMETRA_HANDLE destroyed = Lumetra_create();
  Lumetra_destroy(destroyed);
  int stranger = 0;
  // A null, a handle already destroyed and the address of a local variable: all three must be
  // recognised without being followed as pointers to a driver object.
  for (LUMETRA_HANDLE h : {static_cast<LUMETRA_HANDLE>(nullptr), destroyed, static_cast<LUMETRA_HANDLE>(&stranger)}) {
    int32_t masks[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(Lumetra_getOptionMasks(h, masks), 0);
    EXPECT_EQ(masks[0], 9);
    EXPECT_EQ(Lumetra_open(h, "port=ttyS0"), 0);
    // -1 marks a refused handle, as opposed to 0 for a valid handle without an error.
    EXPECT_EQ(Lumetra_getErrorCode(h), -1);
    EXPECT_EQ(errorText(h).substr(0, 4), "####");
    // Neither call gives a result to check; the test only needs them to return, also for a handle
    // destroyed before.
    Lumetra_clearError(h);
    Lumetra_destroy(h);
  }
}

TEST(DriverInterface, KeepsAFailureUntilItIsClearedAndCutsItsTextToTheBuffer) {
  LUMETRA_HANDLE h = Lumetra_create();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Lumetra_getErrorCode(h), 0);
  EXPECT_EQ(errorText(h), "No error");
  // Without a port item the options fail in the parser, so this error needs no serial port.
  EXPECT_EQ(Lumetra_open(h, "baudrate=9600"), 0);
  int32_t count = 0;
  // A call that succeeds must leave the earlier error in place.
  EXPECT_EQ(Lumetra_getNumberOfReflections(h, &count), 1);
  EXPECT_EQ(Lumetra_getErrorCode(h), 1);
  EXPECT_EQ(errorText(h), "kvdIniParser: item 'port' not found");
  // A size of 8 leaves seven characters and the terminator; a size of 0 must leave the buffer
  // alone.
  EXPECT_EQ(errorText(h, 8), "kvdIniP");
  EXPECT_EQ(errorText(h, 0).substr(0, 4), "####");
  LumetraText nowhere{16, nullptr};
  Lumetra_getErrorInfo(h, &nowhere);
  Lumetra_clearError(h);
  EXPECT_EQ(Lumetra_getErrorCode(h), 0);
  EXPECT_EQ(errorText(h), "No error");
  EXPECT_EQ(Lumetra_getNumberOfReflections(h, nullptr), 0);
  EXPECT_EQ(Lumetra_getErrorCode(h), 262);
  EXPECT_EQ(errorText(h), "unknown exception");
  Lumetra_destroy(h);
}

TEST(DriverInterface, TheLibraryExportsExactlyTheSeventeenFunctions) {
  const std::string command = std::string("nm -D --defined-only ") + VEYRA_SF600_LIBRARY;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    char kind = 0;
    char name[256];
    // An nm line holds address, kind and name; the address is skipped. T and W are global and weak
    // code symbols, so exported data is not compared. The width 255 leaves room for the terminator
    // in name.
    if (sscanf(line, "%*s %c %255s", &kind, name) == 2 && (kind == 'T' || kind == 'W')) exported.insert(name);
  }
  // A failed nm is reported here and not mistaken for a library without exports.
  ASSERT_EQ(pclose(pipe), 0);
  const std::set<std::string> expected = {"Lumetra_getVersion",
                                          "Lumetra_getType",
                                          "Lumetra_create",
                                          "Lumetra_destroy",
                                          "Lumetra_getErrorCode",
                                          "Lumetra_getErrorInfo",
                                          "Lumetra_clearError",
                                          "Lumetra_open",
                                          "Lumetra_close",
                                          "Lumetra_read",
                                          "Lumetra_getNumberOfReflections",
                                          "Lumetra_readSpectrum",
                                          "Lumetra_isCalibrated",
                                          "Lumetra_calibrate",
                                          "Lumetra_getOptionMasks",
                                          "Lumetra_setOptions",
                                          "Lumetra_getStatus"};
  EXPECT_EQ(exported, expected);
}

}  // namespace
}  // namespace veyra::lumetrasf600
