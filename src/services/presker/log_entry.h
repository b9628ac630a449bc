#pragma once
// The one-line entry into the log that every component uses. Without a published
// logger nothing happens. Level 4096 (LogLevel_Normal) is an ordinary line.
void DllLogMsg(int level, const char* sourceFile, int line, const char* text);
void DllLogMsg(int level, const char* sourceFile, int line, const unsigned short* text);

// Logs with this source file and line: VEYRA_LOG("Error: ...").
#define VEYRA_LOG(text) DllLogMsg(4096, __FILE__, __LINE__, (text))
