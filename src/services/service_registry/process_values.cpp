#include "process_values.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/memory.h"
#include "platform/thread.h"

namespace {
std::atomic<int> g_renderingIntent{0};
std::atomic<int> g_proofRenderingIntent{0};
std::atomic<CVeyraAppItf*> g_appItf{nullptr};
std::atomic<unsigned long> g_uiThread{0};
std::atomic<unsigned long> g_mouseHookThread{0};
std::atomic<QObject*> g_mouseHookTarget{nullptr};
std::atomic<float> g_pressureFactor{1.0f};
std::atomic<int> g_printDocCount{1};
std::atomic<int> g_newFileCount{0};
std::atomic<int> g_patternDispatch{0};
std::mutex g_copyPasteLock;
void* g_copyPasteBuffer = nullptr;
}  // namespace

int DllGetRenderingIntent() { return g_renderingIntent.load(); }
void DllSetRenderingIntent(int intent) { g_renderingIntent.store(intent); }
int DllGetProofRenderingIntent() { return g_proofRenderingIntent.load(); }
void DllSetProofRenderingIntent(int intent) { g_proofRenderingIntent.store(intent); }

void DllSetVeyraAppItf(CVeyraAppItf* p) {
  g_uiThread.store(GetCurrentThreadId());
  g_appItf.store(p);
}

CVeyraAppItf* DllGetVeyraAppItf() { return GetCurrentThreadId() == g_uiThread.load() ? g_appItf.load() : nullptr; }

unsigned long DllGetUIThreadID() { return g_uiThread.load(); }
void DllSetMouseHookThreadID(unsigned long id) { g_mouseHookThread.store(id); }
unsigned long DllGetMouseHookThreadID() { return g_mouseHookThread.load(); }
void DllSetMouseHookTarget(QObject* target) { g_mouseHookTarget.store(target); }
QObject* DllGetMouseHookTarget() { return g_mouseHookTarget.load(); }

void SetCursorPressureFactor(float factor) { g_pressureFactor.store(factor); }
float GetCursorPressureFactor() { return g_pressureFactor.load(); }

int GetPrintDocCount() { return g_printDocCount.fetch_add(1); }
int GetNewFileCount() { return g_newFileCount.fetch_add(1); }
int CancelNewFileCount() { return g_newFileCount.fetch_sub(1); }

void IncrementPatternSTAInsideDispatch() { g_patternDispatch.fetch_add(1); }
void DecrementPatternSTAInsideDispatch() { g_patternDispatch.fetch_sub(1); }
bool IsPatternSTAInsideDispatch() { return g_patternDispatch.load() > 0; }

void DllSetCopyPasteBuffer(void* h) {
  std::lock_guard g(g_copyPasteLock);
  if (h) {
    g_copyPasteBuffer = h;
    return;
  }
  if (void* held = std::exchange(g_copyPasteBuffer, nullptr)) GlobalFree(held);
}

void DllGetCopyPasteBuffer(void** out) {
  if (!out) return;
  std::lock_guard g(g_copyPasteLock);
  *out = g_copyPasteBuffer;
}
