// Finding boards through the service's enumeration, opening and restarting them, and their
// hardware keys. Card n is element n of the enumeration; an inactive or removed element keeps
// its place but is neither counted nor opened.
#include <cerrno>
#include <cstring>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_link_p.h"
#include "drivers/engraver_board/board_protocol.h"

namespace engraver_board {
namespace {

// This bounds the answer buffer in listBoardElements() as well as the parser, so a list of 4096
// elements is read and a longer one is refused.
constexpr uint32_t kMaxListElements = 4096;

// One request on a connection of its own (the service requests that belong to no handle).
bool serviceRequest(uint32_t code, const std::vector<uint8_t>& input, std::vector<uint8_t>* output, uint32_t capacity,
                    uint32_t* status) {
  // The link is dropped on return, so the connection lives for this one exchange.
  auto link = connectBoard();
  if (!link) {
    *status = static_cast<uint32_t>(errno);
    return false;
  }
  // exchange() writes straight into this buffer, so it must have its full size beforehand;
  // afterwards it is cut to the count the service reported, which may be 0.
  output->resize(capacity);
  uint32_t ret = 0;
  if (!link->exchange(code, input.data(), static_cast<uint32_t>(input.size()), output->data(), capacity, status,
                      &ret)) {
    *status = Status_GeneralFailure;
    return false;
  }
  output->resize(ret);
  return *status == Status_Success;
}

// The four bytes go out in the machine's own order, unlike the name length in keyRequest(), which
// is put low byte first by hand.
void appendU32(std::vector<uint8_t>* bytes, uint32_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  bytes->insert(bytes->end(), p, p + 4);
}

// Lays out the instance in 4 bytes, the name's length in 2 and the name without a terminator: a
// name of four letters gives 04 00 and 10 bytes in all. The length is cut to 16 bits, so callers
// refuse longer names first.
std::vector<uint8_t> keyRequest(uint32_t instance, const std::string& name) {
  std::vector<uint8_t> input;
  appendU32(&input, instance);
  const auto length = static_cast<uint16_t>(name.size());
  input.push_back(static_cast<uint8_t>(length & 0xFF));
  input.push_back(static_cast<uint8_t>(length >> 8));
  input.insert(input.end(), name.begin(), name.end());
  return input;
}

bool usable(const BoardElement& e) {
  return e.active && !e.removed && e.instance != 0 &&
         std::memcmp(e.classGuid, kBoardInterfaceClass, sizeof(kBoardInterfaceClass)) == 0;
}

}  // namespace

bool parseBoardElements(const uint8_t* bytes, size_t size, std::vector<BoardElement>* elements) {
  // A size of 0 passes and yields an empty list, which is a valid answer. Both tests come before
  // the clear, so a refused answer leaves the caller's list as it was.
  if (size % kListElementBytes != 0 || size / kListElementBytes > kMaxListElements) return false;
  elements->clear();
  for (size_t at = 0; at < size; at += kListElementBytes) {
    BoardElement e;
    // The element holds the instance at 0, the class at 4 to 19 and the two flags at 20 and 21;
    // bytes behind them are skipped by the step of the loop.
    std::memcpy(&e.instance, bytes + at, 4);
    std::memcpy(e.classGuid, bytes + at + 4, 16);
    e.active = bytes[at + 20] != 0;
    e.removed = bytes[at + 21] != 0;
    elements->push_back(e);
  }
  return true;
}

bool parseKeyAnswer(const uint8_t* bytes, size_t size, uint32_t* kind, std::vector<uint8_t>* value) {
  // The test for 4 comes first because the subtraction would wrap for a shorter answer.
  if (size < 4 || size - 4 > kKeyStringBytes) return false;
  std::memcpy(kind, bytes, 4);
  const size_t length = size - 4;
  // The kind fixes the length: 4 bytes, 1 byte, or whole UTF-16 units, where an empty string
  // passes too. An unknown kind fits nothing.
  const bool fits = (*kind == KeyKind_DWord && length == 4) || (*kind == KeyKind_Binary && length == 1) ||
                    (*kind == KeyKind_String && length % 2 == 0);
  if (!fits) return false;
  value->assign(bytes + 4, bytes + size);
  return true;
}

bool listBoardElements(std::vector<BoardElement>* elements, uint32_t* status) {
  std::vector<uint8_t> answer;
  if (!serviceRequest(Service_List, {}, &answer, kMaxListElements * kListElementBytes, status)) return false;
  if (parseBoardElements(answer.data(), answer.size(), elements)) return true;
  *status = Status_InvalidParameter;
  return false;
}

CardProblem findCard(uint32_t card, BoardElement* element, uint32_t* status) {
  std::vector<BoardElement> elements;
  if (!listBoardElements(&elements, status)) return CardProblem::NoList;
  *status = Status_NotFound;
  // The card number is a plain index into the enumeration, so elements must not be filtered out
  // before this step. Status_NotFound set above serves this return and the next.
  if (card >= elements.size() || !elements[card].active || elements[card].removed) return CardProblem::NoElement;
  *element = elements[card];
  // The element is already handed over here, so a caller told NotUsable can still see its instance
  // and class.
  if (!usable(*element)) return CardProblem::NotUsable;
  *status = Status_Success;
  return CardProblem::None;
}

bool readDeviceKey(uint32_t card, const std::string& name, uint32_t* kind, std::vector<uint8_t>* bytes,
                   uint32_t* status) {
  BoardElement element;
  if (name.size() > 0xFFFF || findCard(card, &element, status) != CardProblem::None) return false;
  std::vector<uint8_t> answer;
  // The capacity is the kind plus the longest value, the same bound parseKeyAnswer() accepts.
  if (!serviceRequest(Service_GetDeviceKey, keyRequest(element.instance, name), &answer, 4 + kKeyStringBytes, status))
    return false;
  if (parseKeyAnswer(answer.data(), answer.size(), kind, bytes)) return true;
  *status = Status_InvalidParameter;
  return false;
}

bool writeDeviceKey(uint32_t card, const std::string& name, uint32_t kind, const std::vector<uint8_t>& bytes,
                    uint32_t* status) {
  BoardElement element;
  if (name.size() > 0xFFFF || bytes.size() > kKeyStringBytes || findCard(card, &element, status) != CardProblem::None)
    return false;
  std::vector<uint8_t> input = keyRequest(element.instance, name);
  // Kind and value follow the name directly; the value has no length field of its own and simply
  // runs to the end of the input.
  appendU32(&input, kind);
  input.insert(input.end(), bytes.begin(), bytes.end());
  std::vector<uint8_t> answer;
  // With a capacity of 0, an answer that announces data fails the exchange.
  return serviceRequest(Service_SetDeviceKey, input, &answer, 0, status);
}

}  // namespace engraver_board

using namespace engraver_board;

extern "C" {

uint32_t VORNDRV_GetNumberOfCards() {
  std::vector<BoardElement> elements;
  uint32_t status = 0;
  if (!listBoardElements(&elements, &status)) return 0;
  uint32_t count = 0;
  // The count is not the highest card number plus one: with an active, a removed and another
  // active element it is 2, while the cards are 0 and 2.
  for (const auto& e : elements) count += e.active && !e.removed ? 1 : 0;
  return count;
}

VORN_HANDLE VORNDRV_Open(uint32_t card) {
  BoardElement element;
  uint32_t status = 0;
  if (findCard(card, &element, &status) != CardProblem::None) return VORN_INVALID_HANDLE;
  std::shared_ptr<BoardLink> link = connectBoard();
  if (!link) return VORN_INVALID_HANDLE;
  uint32_t ret = 0;
  if (!link->exchange(Service_Open, &element.instance, 4, nullptr, 0, &status, &ret) || status != Status_Success ||
      ret != 0)
    return VORN_INVALID_HANDLE;
  // Set only after the board was opened: from here on exchange() may reopen a broken connection by
  // itself, and it needs this instance to do so.
  link->setInstance(element.instance);
  return addHandle(std::move(link));
}

bool VORNDRV_Restart(uint32_t card) {
  BoardElement element;
  uint32_t status = 0;
  if (findCard(card, &element, &status) != CardProblem::None) return false;
  std::vector<uint8_t> input;
  appendU32(&input, element.instance);
  std::vector<uint8_t> answer;
  return serviceRequest(Service_Restart, input, &answer, 0, &status);
}

bool VORNDRV_Close(VORN_HANDLE handle) {
  // Leaving the table comes first, so no new request finds the link. The interrupt then ends one
  // still waiting on another thread, and the socket is closed when the last holder lets go.
  auto link = removeHandle(handle);
  if (!link) return false;
  link->interrupt();
  return true;
}

}  // extern "C"
