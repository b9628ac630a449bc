/*
 * Installs a handler that records each call, logs three messages, puts the old handler back and
 * then checks what arrived.
 */
#include <gtest/gtest.h>

#include "platform/log_hook.h"

using veyra::LogLevel;

TEST(PlatformLog, HandlerGetsLevelFileLineAndPrefixedTextOnce) {
  struct Seen {
    LogLevel level;
    std::string file;
    int line;
    QString text;
  };
  std::vector<Seen> seen;
  auto previous = veyra::setPlatformLogHandler([&](LogLevel l, const char* f, int n, const QString& t) {
    seen.push_back({l, f, n, t});
  });

  veyra::platformLog(LogLevel::Warning, "x.cpp", 7, "The folder is missing.");
  veyra::platformLog(LogLevel::Error, "y.cpp", 9, "Error: already prefixed");
  // A null file name has to reach the handler as an empty text, because a std::string cannot be
  // built from a null pointer.
  veyra::platformLog(LogLevel::Success, nullptr, 0, "Done.");

  veyra::setPlatformLogHandler(previous);
  // Logged after the handler was put back, so the count of three below also proves that the
  // recorder is out of use.
  veyra::platformLog(LogLevel::Info, "z.cpp", 1, "goes to stderr, not to the test's handler");

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].level, LogLevel::Warning);
  EXPECT_EQ(seen[0].file, "x.cpp");
  EXPECT_EQ(seen[0].line, 7);
  EXPECT_EQ(seen[0].text, "Warning: The folder is missing.");
  EXPECT_EQ(seen[1].text, "Error: already prefixed");
  EXPECT_EQ(seen[2].file, "");
  EXPECT_EQ(seen[2].text, "Success: Done.");
}
