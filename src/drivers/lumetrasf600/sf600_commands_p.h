// The SF600's command rows (the measurement is M2@): what each line waits for, which column acknowledges it, and
// the texts of its two failures.
#pragma once

#include "drivers/lumetrasf600/sf600_link_p.h"

namespace veyra::lumetrasf600::commands {

// With this pause a row's extraReads is about its wait in seconds: GI gets eleven reads with ten
// pauses between them.
inline constexpr std::chrono::milliseconds kSecond{1000};
#define SF600_NO_RESPONSE(name) "(" name ") no response, check cable and configuration"
// The %s stays in the text because command() uses it as a format and fills in the answer received.
#define SF600_INCORRECT(name) "(" name ") incorrect response (%s)"
inline constexpr Sf600Command kGI{"GI", 10, kSecond, 13, SF600_NO_RESPONSE("GI"), SF600_INCORRECT("GI")};
inline constexpr Sf600Command kGE{"GE", 10, kSecond, 13, SF600_NO_RESPONSE("GE"), SF600_INCORRECT("GE")};
inline constexpr Sf600Command kAN{"AN", 10, kSecond, 14, SF600_NO_RESPONSE("AN"), SF600_INCORRECT("AN")};
// AU and AS share the text "Ax", so the message alone does not tell which of them was sent.
inline constexpr Sf600Command kAU{"AU", 10, kSecond, 14, SF600_NO_RESPONSE("Ax"), SF600_INCORRECT("Ax")};
inline constexpr Sf600Command kAS{"AS", 10, kSecond, 14, SF600_NO_RESPONSE("Ax"), SF600_INCORRECT("Ax")};
// Sends the same field as kF000; only the failure texts differ, so that a message tells the two
// uses apart.
inline constexpr Sf600Command kF0{"F000", 15, kSecond, 15, SF600_NO_RESPONSE("F0"), SF600_INCORRECT("F0")};
inline constexpr Sf600Command kF000{"F000", 15, kSecond, 15, SF600_NO_RESPONSE("F000"), SF600_INCORRECT("F000")};
inline constexpr Sf600Command kF001{"F001", 15, kSecond, 15, SF600_NO_RESPONSE("F001"), SF600_INCORRECT("F001")};
// With ack -1, command() accepts whatever line arrives and never reaches the empty text.
inline constexpr Sf600Command kR{"R", 5, kSecond, -1, SF600_NO_RESPONSE("R"), ""};
inline constexpr Sf600Command kB2R{"B2R", 15, kSecond, 9, SF600_NO_RESPONSE("B2R"), SF600_INCORRECT("B2R")};
inline constexpr Sf600Command kW2R{"W2R", 15, kSecond, 9, SF600_NO_RESPONSE("W2R"), SF600_INCORRECT("W2R")};
// readSpectrum() uses this noResponse again for the value lines that follow the acknowledgement.
inline constexpr Sf600Command kM2{"M2@", 15, kSecond, 12, SF600_NO_RESPONSE("M2@"), SF600_INCORRECT("M2@")};
// A text without a row, placed here because the macro ends below.
inline constexpr const char* kMF0NoResponse = SF600_NO_RESPONSE("MF0");

// Every row, for the tests of the protocol.
inline constexpr const Sf600Command* kAll[] = {&kGI,   &kGE,   &kAN, &kAU,  &kAS,  &kF0,
                                               &kF000, &kF001, &kR,  &kB2R, &kW2R, &kM2};

#undef SF600_NO_RESPONSE
#undef SF600_INCORRECT

}  // namespace veyra::lumetrasf600::commands
