#pragma once
// The termination signal (SIGTERM, SIGINT) that reached the event loop: a wait for a job
// that sees one aborts the job and gives up.
namespace veyra::app {

// 0 while none arrived.
int terminationSignal();
// Called from the event loop with the signal's number; the first one is kept.
void noteTerminationSignal(int signal);

}  // namespace veyra::app
