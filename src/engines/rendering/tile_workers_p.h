#pragma once
// The threads that render a view's tiles: one pool for the process, made at its first use
// with one thread per hardware thread and kept until the process ends, shared by every
// pipeline. A caller hands it tasks and waits for them by its own means.
#include <functional>

namespace veyra::rendering {

// The threads of the pool (made on the first call).
int tileWorkerThreads();
// Runs task(k) for k = 0 .. count - 1, each on a thread of the pool, and returns at once.
// A task must not throw; tasks of several callers share the threads in turn.
void startTileTasks(int count, const std::function<void(int)>& task);

// The most threads a render of a view uses: 0 for the pool's size, 1 for the calling
// thread alone (the tests compare the two).
void setTileWorkerLimit(int n);
int tileWorkerLimit();

}  // namespace veyra::rendering
