// How long the SF600 dialogue waits: a character's read attempt, and the pauses between the
// extra reads of an answer. The exported functions use the instrument's own times; tests pass
// a pause of their own that records what was asked and waits less.
#pragma once

#include <chrono>
#include <functional>

namespace veyra::lumetrasf600 {

struct Sf600Timing {
  using Pause = std::function<void(std::chrono::milliseconds)>;

  // A character that does not come within attempt + perCharacter ends the read attempt.
  std::chrono::milliseconds attempt{50};
  std::chrono::milliseconds perCharacter{2};
  // The pause between two reads of an answer, asked for with the instrument's own duration;
  // none: a wait on the port for that duration, which the port's interruption ends.
  Pause pause;
  // Bounds of draining and of a value read on a port that never goes quiet.
  int maxLines = 64;
  std::chrono::milliseconds maxChatter{2000};
};

Sf600Timing instrumentTiming();

}  // namespace veyra::lumetrasf600
