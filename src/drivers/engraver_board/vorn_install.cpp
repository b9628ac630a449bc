// Installation: nothing is installed on Linux (the board service stands in the driver's place),
// but the call keeps its checks and boxes and writes card 0's default settings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"

namespace engraver_board {
namespace {

const char kPrefix[] = "Error: Cannot install Driver. ";

MessageBoxHook& boxHook() {
  static MessageBoxHook hook = nullptr;
  return hook;
}

std::string withError(const char* text, uint32_t error) {
  char code[16];
  std::snprintf(code, sizeof(code), "0x%08x", error);
  return std::string(kPrefix) + text + code;
}

int32_t fail(VORN_WINDOW window, const std::string& text) {
  showBox(window, BoxKind::Error, text);
  return 0;
}

// UTF-32 (Linux's wchar_t) to UTF-8; false for a value that is no character.
bool toUtf8(const wchar_t* text, std::string* out) {
  for (; *text; ++text) {
    const auto c = static_cast<uint32_t>(*text);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (c >> 6)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (c >> 12)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (c >> 18)));
      out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

// The machine-wide lock of installations: a file beside the service's socket.
std::string installLockPath() {
  const std::string socket = boardSocketPath();
  const auto slash = socket.rfind('/');
  return (slash == std::string::npos ? std::string(".") : socket.substr(0, slash)) + "/board-install.lock";
}

// Takes the lock, asking whether to wait while another installation holds it. -1: refused.
int takeInstallLock(VORN_WINDOW window) {
  const int fd = ::open(installLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -2;  // no lock to take: nothing else can be installing through it
  flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) == 0) return fd;
  const bool wait = (errno == EAGAIN || errno == EACCES) &&
                    showBox(window, BoxKind::Question,
                            "Another installation of our driver is in progress. Do you want to wait until finished?");
  if (wait) {
    int r;
    do r = ::fcntl(fd, F_SETLKW, &lock);
    while (r != 0 && errno == EINTR);
    if (r == 0) return fd;
  }
  ::close(fd);
  return -1;
}

struct Default {
  const char* name;
  uint32_t kind;
  uint32_t values[6];  // device types 1 to 6
};

const Default kDefaults[] = {
    {"DeviceMask", KeyKind_DWord, {430, 158, 158, 174, 174, 430}},
    {"ChannelControlType", KeyKind_DWord, {10, 1, 1, 9, 9, 3}},
    {"ChannelControlUsedCOM", KeyKind_DWord, {1, 0, 0, 1, 1, 1}},
    {"InvertSensorsAndSwitchesMask", KeyKind_DWord, {170, 10, 10, 174, 170, 170}},
    {"DisableSensorsAndSwitchesMask", KeyKind_DWord, {0, 240, 240, 0, 4, 4}},
    {"EnableDMA", KeyKind_Binary, {0, 0, 0, 0, 0, 0}},
    {"EnableTrimMode", KeyKind_Binary, {0, 0, 0, 0, 0, 0}},
    {"EnableInterrupt", KeyKind_Binary, {1, 0, 0, 1, 1, 1}},
    {"EnableFastWrite", KeyKind_Binary, {1, 0, 0, 1, 1, 1}},
    {"EnableBurstWrite", KeyKind_Binary, {1, 0, 0, 1, 1, 1}},
    {"InvertFastSlow", KeyKind_Binary, {1, 1, 1, 1, 1, 1}},
    {"IsPlotter", KeyKind_Binary, {0, 0, 0, 0, 0, 0}},
};

std::vector<uint8_t> valueBytes(uint32_t kind, uint32_t value) {
  if (kind == KeyKind_Binary) return {static_cast<uint8_t>(value)};
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  return {p, p + 4};
}

int32_t writeDefaults(VORN_WINDOW window, _EDeviceTypeID type) {
  BoardElement element;
  uint32_t status = 0;
  switch (findCard(0, &element, &status)) {
    case CardProblem::NoList: return fail(window, withError("SetupDiGetClassDevs() returned with error: ", status));
    case CardProblem::NoElement:
      return fail(window, withError("SetupDiEnumDeviceInterfaces() returned with error: ", status));
    case CardProblem::NotUsable:
      return fail(window, withError("SetupDiGetDeviceInterfaceDetail() returned with error: ", status));
    case CardProblem::None: break;
  }
  if (type < 1 || type > 6) return 1;
  for (const Default& d : kDefaults) {
    if (!writeDeviceKey(0, d.name, d.kind, valueBytes(d.kind, d.values[type - 1]), &status))
      return fail(window, withError("SetupDiOpenDevRegKey() returned with error: ", status));
  }
  return 1;
}

int32_t install(VORN_WINDOW window, const wchar_t* infPath, _EDeviceTypeID type, int32_t* reboot) {
  std::string path;
  struct stat info {};
  if (!infPath || !toUtf8(infPath, &path) || ::stat(path.c_str(), &info) != 0)
    return fail(window, std::string(kPrefix) + "The path specified for the INF file does not exist.");
  std::vector<BoardElement> elements;
  uint32_t status = 0;
  if (!listBoardElements(&elements, &status) || elements.empty())
    return fail(window, std::string(kPrefix) +
                            "The value specified for HardwareId does not match any device on the system. Make sure "
                            "that your hardware is plugged in");
  if (reboot) *reboot = 0;
  return writeDefaults(window, type);
}

}  // namespace

void setMessageBoxHook(MessageBoxHook hook) { boxHook() = hook; }

bool showBox(VORN_WINDOW window, BoxKind kind, const std::string& text) {
  if (MessageBoxHook hook = boxHook()) return hook(window, kind, text.c_str());
  std::fprintf(stderr, "oddrane: %s%s\n", text.c_str(), kind == BoxKind::Question ? " (answered No)" : "");
  return false;
}

}  // namespace engraver_board

extern "C" int32_t VORNDRV_InstallDriver(VORN_WINDOW window, const wchar_t* infPath, _EDeviceTypeID type,
                                         int32_t* rebootRequired) {
  using namespace engraver_board;
  const int lock = takeInstallLock(window);
  if (lock == -1) return fail(window, std::string(kPrefix) + "Another installation of our driver is in progress.");
  const int32_t result = install(window, infPath, type, rebootRequired);
  if (lock >= 0) ::close(lock);
  return result;
}
