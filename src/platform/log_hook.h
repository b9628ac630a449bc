#pragma once
// The platform layer's way to the log. The logger lives in a higher layer, so the
// process-wide services install a handler here; until then texts go to stderr.
//
// Every log text starts with its level: "Error:", "Warning:", "Info:" or "Success:".
// platformLog puts that prefix in front of the text it is given, unless the text brings a
// head of its own (one of the four, or the message log's "Question:", "Custom:",
// "Confirmation:"), so the handler always receives the complete log text.
#include <QString>
#include <functional>

namespace veyra {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Success = 3 };

using PlatformLogHandler = std::function<void(LogLevel level, const char* sourceFile, int line, const QString& text)>;

// Installs the handler (an empty one restores the default) and returns the previous one.
PlatformLogHandler setPlatformLogHandler(PlatformLogHandler handler);

void platformLog(LogLevel level, const char* sourceFile, int line, const QString& text);

// The text's level prefix, e.g. "Warning: ".
QString logLevelPrefix(LogLevel level);

}  // namespace veyra

// Returns the part of path after its last '/' or '\\'; the first character never counts
// as a separator. Log lines and error records name their source file in this form.
const char* GetSourceFileName(const char* path);

// The one log call of the project's own code: a level and a text, with the calling source
// file and line. VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("..."))
#define VEYRA_LOG(level, text) ::veyra::platformLog((level), ::GetSourceFileName(__FILE__), __LINE__, (text))
