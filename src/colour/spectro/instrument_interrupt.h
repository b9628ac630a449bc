#pragma once
// The end of the instrument at shut-down: from any thread, the call that waits for the
// instrument (a measurement waits up to 15 s for its answer, the wake-up of one that does not
// answer 10 s) ends at once, the instrument is closed and nothing opens it again. The watcher
// thread then finds its end at once.
namespace veyra::spectro {

void interruptInstrument();

}  // namespace veyra::spectro
