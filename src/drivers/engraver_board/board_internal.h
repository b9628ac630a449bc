// The library's functions that programs do not bind: the service requests the Test sheet
// uses, the common request function, and the hooks and seam a host or a test sets.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/engraver_board/oddrane.h"

namespace engraver_board {

// One board request on a handle: false for the invalid handle, a broken connection or a
// failing status; `ret` is the count the board reported (at most `capacity`).
bool ControlDevice(VORN_HANDLE handle, uint32_t code, const void* input, uint32_t inputLength, void* output,
                   uint32_t capacity, uint32_t* ret);

// Every request but the moves, the wait for a sensor or switch, flashing and the plain write
// ends when no answer came within the limit (5 s unless set). Such a request, and one whose
// answer breaks the frame or whose connection the service closed, fails: the connection is
// closed and opened again by the handle's next request, and lastRequestFailure() of the
// calling thread names the request and why until its next request (also when a broken
// connection sent nothing).
void setRequestTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds requestTimeLimit();
std::string lastRequestFailure();

bool TransmitCommand(VORN_HANDLE handle, const char* bytes, uint32_t count);
bool ReceiveCommand(VORN_HANDLE handle, const char* command, uint32_t length, char* answer, uint32_t capacity,
                    uint32_t* answerLength);
bool ReadPort(VORN_HANDLE handle, uint16_t port, uint16_t* value);
bool WritePort(VORN_HANDLE handle, uint16_t port, uint16_t value);
bool WritePortBuffer(VORN_HANDLE handle, uint16_t port, const uint16_t* words, uint32_t wordCount);
bool ReadPortExtended(VORN_HANDLE handle, uint32_t address, uint32_t* value);
bool WritePortExtended(VORN_HANDLE handle, uint32_t address, uint32_t value);
bool SetGasLaserParams(VORN_HANDLE handle, const _GasLaserParams* params, uint32_t count);
bool GetGasLaserStatus(VORN_HANDLE handle, _GasLaserStatus* status, uint32_t count);

// The board service's connections. The one implementation connects to the Unix-domain socket
// named by VEYRA_BOARD_SOCKET, else /run/veyra/board.sock; tests put their own in its place.
class BoardTransport {
 public:
  virtual ~BoardTransport() = default;
  // A new stream connection to the service (owned by the caller), or -1 with errno set.
  virtual int connect() = 0;
};
// The transport in use; null restores the socket.
void setBoardTransport(std::shared_ptr<BoardTransport> transport);
std::string boardSocketPath();

// One element of the service's enumeration.
struct BoardElement {
  uint32_t instance = 0;
  uint8_t classGuid[16] = {};
  bool active = false;
  bool removed = false;
};
// The elements in order; false with `status` when the service cannot be asked.
bool listBoardElements(std::vector<BoardElement>* elements, uint32_t* status);
// The readers of the service's answers: false for a size that is no whole answer.
bool parseBoardElements(const uint8_t* bytes, size_t size, std::vector<BoardElement>* elements);
bool parseKeyAnswer(const uint8_t* bytes, size_t size, uint32_t* kind, std::vector<uint8_t>* value);

// Why card n cannot be used, in the order of the checks.
enum class CardProblem { None, NoList, NoElement, NotUsable };
CardProblem findCard(uint32_t card, BoardElement* element, uint32_t* status);

// The device's hardware key. `kind` is a KeyKind; strings are UTF-16LE bytes.
bool readDeviceKey(uint32_t card, const std::string& name, uint32_t* kind, std::vector<uint8_t>* bytes,
                   uint32_t* status);
bool writeDeviceKey(uint32_t card, const std::string& name, uint32_t kind, const std::vector<uint8_t>& bytes,
                    uint32_t* status);

// Boxes of the installation: the setup library shows them on `window`; without a hook they go
// to the log and a question is answered No.
enum class BoxKind { Error, Question };
using MessageBoxHook = bool (*)(VORN_WINDOW window, BoxKind kind, const char* text);
void setMessageBoxHook(MessageBoxHook hook);
bool showBox(VORN_WINDOW window, BoxKind kind, const std::string& text);

// Run by WaitPumpingMessages on each pass (the setup library's event processing).
using PumpHook = void (*)();
void setPumpHook(PumpHook hook);

}  // namespace engraver_board
