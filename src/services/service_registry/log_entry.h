#pragma once
// The one-line entry into the log that every component uses. Without a published
// logger nothing happens. Level 4096 (LogLevel_Normal) is an ordinary line.
void DllLogMsg(int level, const char* sourceFile, int line, const char* text);
void DllLogMsg(int level, const char* sourceFile, int line, const unsigned short* text);

// The project's own code logs with VEYRA_LOG (platform/log_hook.h), which reaches the
// logger through this entry.
