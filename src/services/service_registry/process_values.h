#pragma once
// Process-wide values that several components share: rendering intents, the threads of
// the user interface and the mouse hook, the application interface, the tablet pressure
// factor, the counters that number new files and print documents, the pattern
// dispatch counter and the copy-and-paste buffer.
class CVeyraAppItf;
class QObject;

int DllGetRenderingIntent();
void DllSetRenderingIntent(int intent);
int DllGetProofRenderingIntent();
void DllSetProofRenderingIntent(int intent);

// Stores the application interface and records the calling thread as the UI thread.
void DllSetVeyraAppItf(CVeyraAppItf* p);
// The application interface on the UI thread only; NULL on every other thread.
CVeyraAppItf* DllGetVeyraAppItf();
unsigned long DllGetUIThreadID();
void DllSetMouseHookThreadID(unsigned long id);
unsigned long DllGetMouseHookThreadID();
// The mouse hook's object on that thread: the thread messages 1784-1787 are posted to it as
// events of those types; null without a hook.
void DllSetMouseHookTarget(QObject* target);
QObject* DllGetMouseHookTarget();

void SetCursorPressureFactor(float factor);
float GetCursorPressureFactor();

// Each returns the current value, then steps it (print documents from 1, new files
// from 0); CancelNewFileCount gives a new file's number back.
int GetPrintDocCount();
int GetNewFileCount();
int CancelNewFileCount();

// The pattern thread brackets the dispatch of each call with these.
void IncrementPatternSTAInsideDispatch();
void DecrementPatternSTAInsideDispatch();
// True while the pattern thread is inside any dispatch, nested ones included; the
// memory manager must not reorganise then.
bool IsPatternSTAInsideDispatch();

// NULL frees the held buffer; any other handle is held (a held one is not freed).
void DllSetCopyPasteBuffer(void* h);
void DllGetCopyPasteBuffer(void** out);
