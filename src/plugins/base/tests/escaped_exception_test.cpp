// An exception escaping an event handler: logged and shown with its record.
#include <gtest/gtest.h>

#include <QEvent>
#include <QStringList>
#include <new>

#include "framework/error_display_hook.h"
#include "platform/log_hook.h"
#include "plugins/base/escaped_exception.h"

namespace veyra {
namespace {

std::vector<int> g_shown;

TEST(EscapedException, LoggedAndShownWithItsRecord) {
  QStringList lines;
  const auto previousLog =
      setPlatformLogHandler([&lines](LogLevel, const char*, int, const QString& text) { lines << text; });
  g_shown.clear();
  const ErrorRecordDisplay previousDisplay =
      setErrorRecordDisplay([](const _QVComError& record) { g_shown.push_back(record.inErrNumber); });

  const QEvent shortcut(QEvent::Shortcut), paint(QEvent::Paint);
  struct Case {
    std::function<void()> fail;
    const QEvent* event;
    bool handled;
    int number;
  };
  const Case cases[] = {
      {[] { VEYRA_THROW(4711); }, &shortcut, true, 4711},
      {[] { throw std::bad_alloc(); }, &paint, false, 1},
      {[] { throw 5; }, nullptr, false, 3},
  };
  for (const Case& c : cases) {
    try {
      c.fail();
    } catch (...) {
      EXPECT_EQ(handleEscapedException(c.event, "shell.cpp", 12), c.handled);
    }
  }
  setErrorRecordDisplay(previousDisplay);
  setPlatformLogHandler(previousLog);
  EXPECT_EQ(g_shown, (std::vector<int>{4711, 1, 3}));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Error: Number 3 (shell.cpp, line 12)"))) << lines[2].toStdString();
}

// Without anyone to show it to, the log line is what remains; nothing throws.
TEST(EscapedException, WithoutADisplayOnlyTheLogRemains) {
  QStringList lines;
  const auto previousLog =
      setPlatformLogHandler([&lines](LogLevel, const char*, int, const QString& text) { lines << text; });
  const ErrorRecordDisplay previousDisplay = setErrorRecordDisplay(nullptr);
  try {
    VEYRA_THROW(4711);
  } catch (...) {
    EXPECT_FALSE(handleEscapedException(nullptr, "shell.cpp", 1));
  }
  setErrorRecordDisplay(previousDisplay);
  setPlatformLogHandler(previousLog);
  EXPECT_EQ(lines.size(), 1);
}

}  // namespace
}  // namespace veyra
