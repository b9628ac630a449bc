/*
 * Checks how the driver names, configures and holds its serial port, and how it reads and writes
 * numbers. The first two tests work on text alone; the Sf600Port tests open the simulator's
 * terminal and, after refusals, open it again to show that nothing stayed held.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include "drivers/lumetrasf600/serial_port_p.h"
#include "sf600_fixture.h"

namespace veyra::lumetrasf600 {
namespace {

TEST(SerialPortNames, NameOnlyTerminalFilesBelowDev) {
  // COM numbers start at 1 and ttyS numbers at 0, so COM1 becomes ttyS0 and com3 ttyS2. COM0 and
  // COMx have no such counterpart and are used as plain names below /dev.
  const std::pair<const char*, const char*> cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"com3", "/dev/ttyS2"},
      {"COM0", "/dev/COM0"},
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/pts/4", "/dev/pts/4"},
      {"/dev/../etc/passwd", ""},
      {"/etc/passwd", ""},
      {"../ttyS0", ""},
      {"..", ""},
      {"", ""},
      {"COMx", "/dev/COMx"},
  };
  for (const auto& [item, path] : cases) EXPECT_EQ(portDevicePath(item), path) << item;
}

TEST(SerialPortNames, TakeOnlySettingsAPortCanHave) {
  // Each refused row differs from the first one in a single item, so it shows which item was
  // turned down.
  const std::pair<const char*, bool> cases[] = {
      {"baud=19200 parity=N data=8 stop=1", true},
      {"baud=9600 parity=E data=7 stop=2", true},
      {"baud=19200 parity=M data=5 stop=1", true},
      {"baud=12345 parity=N data=8 stop=1", false},
      {"baud=19200 parity=X data=8 stop=1", false},
      {"baud=19200 parity=N data=9 stop=1", false},
      {"baud=19200 parity=N data=8 stop=3", false},
      {"baud=-1 parity=N data=8 stop=1", false},
      {"parity=N data=8 stop=1", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(parsePortSettings(text).has_value(), valid) << text;
}

using Sf600Port = Sf600Test;

TEST_F(Sf600Port, OpensAtTheInstrumentsDefaultsWithoutFlowControl) {
  open();
  termios t{};
  // The settings belong to the terminal and not to a descriptor, so the simulator's end of it
  // shows what the driver has set.
  ASSERT_EQ(tcgetattr(sim_.slaveFd(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_EQ(cfgetispeed(&t), B19200);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  // With software flow control on, the terminal would act on XON and XOFF bytes instead of passing
  // them through.
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
  // Bytes must arrive without waiting for a line end, and answers must not be echoed to the
  // instrument.
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
}

TEST_F(Sf600Port, RefusesWhatItCannotOpenOrConfigureAndStaysClosed) {
  const std::string port = "port=" + sim_.portPath();
  EXPECT_EQ(failure([&] { device().open((port + "\nbaudrate=12345").c_str()); }),
            std::make_pair(258, std::string("failed building DCB block")));
  // /dev/null can be opened but is not a terminal, so it is refused like a port that does not
  // exist.
  EXPECT_EQ(failure([&] { device().open("port=/dev/null"); }),
            std::make_pair(257, std::string("can't open specified comport")));
  EXPECT_EQ(failure([&] { device().open("port=/etc/passwd"); }).first, 257);
  EXPECT_EQ(failure([&] { device().open("port=ttyDoesNotExist9"); }).first, 257);
  Lumetra_SF600 other(timing(), Sf600Folders{folder_, {folder_}});
  other.open(port.c_str());
  EXPECT_EQ(failure([&] { device().open(port.c_str()); }).first, 257);  // held by the other driver
  // Opening twice on the same object gives 256, while a port held by another object gives 257.
  EXPECT_EQ(failure([&] { other.open(port.c_str()); }), std::make_pair(256, std::string("comport already open")));
  other.close();
  // Succeeds only if none of the refusals above left the device open or the port held.
  open();
}

TEST_F(Sf600Port, ReadsNumbersInTheCLocaleWhateverTheProcessUses) {
  // A Qt program takes LC_NUMERIC from the environment; the instrument writes points.
  const char* before = setlocale(LC_NUMERIC, "de_DE.UTF-8");
  float ten[10];
  EXPECT_TRUE(readValueLine("  1.500  2.250 99.999  0.000 -0.125  1.000  2.000  3.000  4.000  5.000", ten));
  // In a locale with a decimal comma, plain strtod would stop at the point and give 2.
  EXPECT_FLOAT_EQ(ten[1], 2.25f);
  EXPECT_FLOAT_EQ(ten[4], -0.125f);
  EXPECT_EQ(valueLine(ten).substr(0, 14), " 1.500  2.250 ");
  if (before) setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace veyra::lumetrasf600
