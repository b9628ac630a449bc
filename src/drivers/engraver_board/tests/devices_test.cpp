// Counting, opening and restarting boards over the service's enumeration; the device key; the
// installation's checks, boxes and default settings.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "drivers/engraver_board/tests/board_fixture.h"
#include "testsupport/temp_env.h"

namespace engraver_board::test {
namespace {

// Exercises what happens around a board rather than on it: finding it by its place in the
// service's enumeration, storing values under its device key, and installing the driver.
// Enumeration tests change a simulated board's state and watch how counting, opening and
// restarting react. Installation tests use a fresh directory for the INF file and the lock, catch
// the message boxes through a hook, and read the written keys from the simulator's log. The hook,
// the transport and the socket variable are process-wide, so whoever sets them has to put them
// back before the next test.
class ThreeBoards : public BoardTest {
 protected:
  ThreeBoards() : BoardTest(3) {}
};

// The count is no upper bound for card numbers. With board 1 inactive the count is 2, yet card 2
// still opens, because a number means a place in the enumeration and gaps are not closed up.
TEST_F(ThreeBoards, InactiveAndRemovedElementsKeepTheirPlace) {
  EXPECT_EQ(VORNDRV_GetNumberOfCards(), 3u);
  sim_->withBoard(1, [](vornsim::BoardState& b) { b.active = false; });
  EXPECT_EQ(VORNDRV_GetNumberOfCards(), 2u);
  EXPECT_EQ(open(1), VORN_INVALID_HANDLE);
  VORN_HANDLE third = open(2);
  ASSERT_NE(third, VORN_INVALID_HANDLE);
  _HardwareInfo info{};
  ASSERT_TRUE(VORNDRV_GetHardwareInfo(third, &info));
  EXPECT_EQ(info.serialNumber, 41002u) << "card 2 is still the third element";
  // The handle opened above is still held at this point; removal shows in the count and in new
  // opens.
  sim_->withBoard(2, [](vornsim::BoardState& b) { b.removed = true; });
  EXPECT_EQ(VORNDRV_GetNumberOfCards(), 1u);
  EXPECT_EQ(open(2), VORN_INVALID_HANDLE);
  EXPECT_EQ(open(3), VORN_INVALID_HANDLE);
  // Board 1 is still inactive, so a restart is refused for the same reason as an open.
  EXPECT_FALSE(VORNDRV_Restart(1));
  EXPECT_TRUE(VORNDRV_Restart(0));
  EXPECT_EQ(sim_->withBoard(0, [](vornsim::BoardState& b) { return b.restarts; }), 1);
}

TEST_F(ThreeBoards, AForeignClassIsCountedButNeverOpened) {
  // Flipping one bit of the class identifier is enough to make the element foreign. Counting
  // doesn't compare the class, while opening and restarting do.
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.classGuid[0] ^= 1; });
  EXPECT_EQ(VORNDRV_GetNumberOfCards(), 3u);
  EXPECT_EQ(open(0), VORN_INVALID_HANDLE);
  EXPECT_FALSE(VORNDRV_Restart(0));
  // A foreign element doesn't end the search; the boards behind it stay reachable under their own
  // numbers.
  EXPECT_NE(open(1), VORN_INVALID_HANDLE);
}

// A service that answers but has an empty enumeration, unlike the NoService test, where nobody
// listens at all.
class NoBoards : public BoardTest {
 protected:
  NoBoards() : BoardTest(0) {}
};

TEST_F(NoBoards, NothingToCountOrOpen) {
  EXPECT_EQ(VORNDRV_GetNumberOfCards(), 0u);
  EXPECT_EQ(open(0), VORN_INVALID_HANDLE);
}

// Uses no fixture, so no simulator stands behind the library. The socket path points into a fresh
// directory where nothing was created, and the failed connection must come out as zero boards, not
// as an error of its own.
TEST(NoService, CountsNothingAndOpensNothing) {
  const std::string dir = veyra::test::freshDir("no-service").toStdString();
  setenv("VEYRA_BOARD_SOCKET", (dir + "/none.sock").c_str(), 1);
  setBoardTransport(nullptr);
  EXPECT_EQ(VORNDRV_GetNumberOfCards(), 0u);
  EXPECT_EQ(VORNDRV_Open(0), VORN_INVALID_HANDLE);
  unsetenv("VEYRA_BOARD_SOCKET");
}

using DeviceKey = BoardTest;

TEST_F(DeviceKey, ValuesRoundTripWithTheirKinds) {
  uint32_t status = 0;
  // A DWord value is passed as its four raw bytes, low byte first: 0xAE, 0x01 is 430.
  ASSERT_TRUE(writeDeviceKey(0, "DeviceMask", KeyKind_DWord, {0xAE, 0x01, 0, 0}, &status));
  const std::u16string path = u"/opt/board/nios.srec";
  // Strings are stored as the bytes of their UTF-16 units including the terminator: 20 characters
  // and the zero give 21 units, 42 bytes. The + 1 is what takes the terminator along.
  std::vector<uint8_t> text(reinterpret_cast<const uint8_t*>(path.c_str()),
                            reinterpret_cast<const uint8_t*>(path.c_str() + path.size() + 1));
  ASSERT_TRUE(writeDeviceKey(0, "NIOSSrecFile", KeyKind_String, text, &status));
  uint32_t kind = 0;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readDeviceKey(0, "DeviceMask", &kind, &bytes, &status));
  EXPECT_EQ(kind, KeyKind_DWord);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xAE, 0x01, 0, 0}));
  ASSERT_TRUE(readDeviceKey(0, "NIOSSrecFile", &kind, &bytes, &status));
  EXPECT_EQ(bytes, text);
  // This name was not written before, and the status tells a missing value from other failures.
  EXPECT_FALSE(readDeviceKey(0, "EnableMemoryTest", &kind, &bytes, &status));
  EXPECT_EQ(status, Status_NotFound);
  // 2050 bytes are 1025 units, one more than the limit.
  EXPECT_FALSE(writeDeviceKey(0, "NIOSSrecFile", KeyKind_String, std::vector<uint8_t>(2050, 'a'), &status))
      << "strings are kept to 1024 units";
}

// The boxes the installation showed, answering each question with `answer`.
struct Boxes {
  // Static because the hook is a plain function without a context argument. The contents outlive a
  // test, so they are cleared before each use.
  static inline std::vector<std::string> shown;
  // Clearing the shown boxes does not reset this; a test that expects a question sets its answer
  // first.
  static inline bool answer = false;
  static bool hook(VORN_WINDOW, BoxKind kind, const char* text) {
    shown.push_back(std::string(kind == BoxKind::Question ? "? " : "! ") + text);
    return answer;
  }
};

// Requests still travel over the fixture's simulator; what this class adds is a private directory,
// an existing INF file and the box hook.
class Install : public BoardTest {
 protected:
  Install() {
    // Though the simulator's transport is in place, this path still matters: the installation lock
    // is looked for in the same directory, which keeps the tests away from a lock held elsewhere
    // on the machine.
    setenv("VEYRA_BOARD_SOCKET", (dir_ + "/board.sock").c_str(), 1);
    inf_ = dir_ + "/oddrane.inf";
    std::ofstream(inf_) << "[Version]\n";
    Boxes::shown.clear();
    setMessageBoxHook(&Boxes::hook);
  }
  ~Install() override {
    setMessageBoxHook(nullptr);
    unsetenv("VEYRA_BOARD_SOCKET");
  }
  // Widens byte by byte, which is right for plain ASCII paths.
  int32_t install(_EDeviceTypeID type, const std::string& inf) {
    const std::wstring wide(inf.begin(), inf.end());
    // 7 is a value the call has no reason to store, so finding 0 after a success proves that the
    // result was written.
    int32_t reboot = 7;
    const int32_t result = VORNDRV_InstallDriver(nullptr, wide.c_str(), type, &reboot);
    if (result) {
      EXPECT_EQ(reboot, 0);
    }
    return result;
  }
  // Reads the name's length from byte 4 of the payload and the name from byte 6. The log is left
  // as it is, so the result covers all installations since the test began.
  std::vector<std::string> keysWritten() {
    std::vector<std::string> names;
    for (const auto& r : sim_->requests())
      if (r.code == Service_SetDeviceKey) names.emplace_back(r.input.begin() + 6, r.input.begin() + 6 + r.input[4]);
    return names;
  }

  const std::string dir_ = veyra::test::freshDir("install").toStdString();
  std::string inf_;
};

TEST_F(Install, WritesTheDefaultsOfTheDeviceTypeInOrder) {
  ASSERT_NE(install(DeviceTypeID_midKAP, inf_), 0);
  EXPECT_TRUE(Boxes::shown.empty());
  // Comparing whole lists checks the order and also that no further key is written.
  const std::vector<std::string> order = {"DeviceMask",
                                          "ChannelControlType",
                                          "ChannelControlUsedCOM",
                                          "InvertSensorsAndSwitchesMask",
                                          "DisableSensorsAndSwitchesMask",
                                          "EnableDMA",
                                          "EnableTrimMode",
                                          "EnableInterrupt",
                                          "EnableFastWrite",
                                          "EnableBurstWrite",
                                          "InvertFastSlow",
                                          "IsPlotter"};
  EXPECT_EQ(keysWritten(), order);
  const auto mask = sim_->key(0, "DeviceMask");
  // Stops the test if the key is missing, since the next lines dereference it.
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->kind, KeyKind_DWord);
  EXPECT_EQ(mask->bytes, (std::vector<uint8_t>{158, 0, 0, 0}));
  const auto disable = sim_->key(0, "DisableSensorsAndSwitchesMask");
  EXPECT_EQ(disable->bytes, (std::vector<uint8_t>{240, 0, 0, 0}));
  const auto interrupt = sim_->key(0, "EnableInterrupt");
  // Switches are stored as a single binary byte, while the masks take the four bytes of a DWord.
  EXPECT_EQ(interrupt->kind, KeyKind_Binary);
  EXPECT_EQ(interrupt->bytes, (std::vector<uint8_t>{0}));
}

// An unknown type is not an error: 0 and the undefined 7 both install successfully, but there are
// no defaults to write for them.
TEST_F(Install, DeviceTypeZeroWritesNothing) {
  EXPECT_NE(install(DeviceTypeID_Undefined, inf_), 0);
  EXPECT_NE(install(static_cast<_EDeviceTypeID>(7), inf_), 0);
  EXPECT_TRUE(keysWritten().empty());
}

// Three failures at successively later steps: the file is looked up first, then an active board,
// then that board's class. One box is shown for each, so the list at the end has them in that
// order.
TEST_F(Install, FailuresShowTheirBox) {
  EXPECT_EQ(install(DeviceTypeID_Orvo, inf_ + ".missing"), 0);
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.active = false; });
  EXPECT_EQ(install(DeviceTypeID_Orvo, inf_), 0);
  sim_->withBoard(0, [](vornsim::BoardState& b) {
    b.active = true;
    b.classGuid[15] ^= 1;
  });
  EXPECT_EQ(install(DeviceTypeID_Orvo, inf_), 0);
  const std::vector<std::string> expected = {
      "! Error: Cannot install Driver. The path specified for the INF file does not exist.",
      "! Error: Cannot install Driver. SetupDiEnumDeviceInterfaces() returned with error: 0x00000002",
      "! Error: Cannot install Driver. SetupDiGetDeviceInterfaceDetail() returned with error: 0x00000002",
  };
  EXPECT_EQ(Boxes::shown, expected);
  EXPECT_TRUE(keysWritten().empty());
}

TEST_F(Install, AnotherInstallationAsksAndNoGivesUp) {
  // Another process holds the machine's installation lock.
  const std::string lockPath = dir_ + "/board-install.lock";
  // The child writes to this pipe once it has tried for the lock, and the parent's read blocks
  // until then; without it the installation could start before the lock is held.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // A second process is needed because fcntl locks belong to a process and don't conflict within
  // one. The simulator's threads don't exist in the child, so it keeps to plain system calls.
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    // Zeroed start and length mean the whole file.
    flock lock{};
    lock.l_type = F_WRLCK;
    fcntl(fd, F_SETLK, &lock);
    (void)!write(ready[1], "x", 1);
    // The lock lasts as long as the process, so the child sleeps until it is killed.
    pause();
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  Boxes::answer = false;
  EXPECT_EQ(install(DeviceTypeID_Orvo, inf_), 0);
  // Comes after the installation, because the child's death releases the lock; waitpid then
  // collects the process.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  const std::vector<std::string> expected = {
      "? Another installation of our driver is in progress. Do you want to wait until finished?",
      "! Error: Cannot install Driver. Another installation of our driver is in progress.",
  };
  EXPECT_EQ(Boxes::shown, expected);
  EXPECT_TRUE(keysWritten().empty());
}

// Builds its own simulator because the Install fixture comes with one board. The transport keeps a
// bare pointer to it, so it is reset before the simulator goes out of scope.
TEST(InstallAlone, NoBoardGivesTheHardwareIdBox) {
  const std::string dir = veyra::test::freshDir("install-alone").toStdString();
  setenv("VEYRA_BOARD_SOCKET", (dir + "/board.sock").c_str(), 1);
  vornsim::BoardSimulator sim(0);
  setBoardTransport(std::make_shared<SimulatorTransport>(&sim));
  Boxes::shown.clear();
  setMessageBoxHook(&Boxes::hook);
  const std::string inf = dir + "/x.inf";
  std::ofstream(inf) << "x";
  const std::wstring wide(inf.begin(), inf.end());
  EXPECT_EQ(VORNDRV_InstallDriver(nullptr, wide.c_str(), DeviceTypeID_Orvo, nullptr), 0);
  ASSERT_EQ(Boxes::shown.size(), 1u);
  EXPECT_NE(Boxes::shown[0].find("does not match any device"), std::string::npos);
  setMessageBoxHook(nullptr);
  setBoardTransport(nullptr);
  unsetenv("VEYRA_BOARD_SOCKET");
}

}  // namespace
}  // namespace engraver_board::test
