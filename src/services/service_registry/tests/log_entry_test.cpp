/*
 * Checks with a recording logger that DllLogMsg passes narrow and wide text to the logger
 * published in the registry, and drops lines sent before publishing or after release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/logger.h"
#include "platform/com_object.h"
#include "services/service_registry/log_entry.h"
#include "services/service_registry/service_registry.h"

namespace {

struct Line {
  int level;
  QString file;
  int line;
  QString text;
};

// Keeps each WriteLog call in order; the other methods only report success.
class CFakeLogger : public ComObject<CFakeLogger, ILogger> {
 public:
  HRESULT WriteLog(int level, const QString& file, int line, const QString& text) override {
    lines.push_back({level, file, line, text});
    return E_FAIL;  // the entry ignores the logger's result
  }
  HRESULT Open(const QString&) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT GetLogFileName(QString*) override { return S_OK; }
  std::vector<Line> lines;
};

}  // namespace

TEST(LogEntry, WritesThroughThePublishedLoggerOnly) {
  DllLogMsg(4096, "before.cpp", 1, "Info: nobody listens");
  auto logger = makeComObject<CFakeLogger>();
  DllSetLogger(logger.Get());
  // The literal is split before its last letter because a hex escape takes in every hex digit that
  // follows: without the split, the e would become part of the escape for the byte 9f.
  DllLogMsg(4097, "src/x/file.cpp", 42,
            "Error: Gr\xc3\xbc\xc3\x9f"
            "e");
  const char16_t wide[] = u"Success: wide \u00e9";
  DllLogMsg(4096, "w.cpp", 7, reinterpret_cast<const unsigned short*>(wide));
  DllReleaseLogger();
  DllLogMsg(4096, "after.cpp", 2, "Info: nobody listens again");

  // Of the four calls, only the two between DllSetLogger and DllReleaseLogger arrive.
  ASSERT_EQ(logger->lines.size(), 2u);
  EXPECT_EQ(logger->lines[0].level, 4097);
  EXPECT_EQ(logger->lines[0].file, "src/x/file.cpp");
  EXPECT_EQ(logger->lines[0].line, 42);
  EXPECT_EQ(logger->lines[0].text, QString::fromUtf8("Error: Grüße"));
  EXPECT_EQ(logger->lines[1].text, QString::fromUtf16(wide));
  // Only the test's own reference is left, so neither the registry nor the log calls kept one.
  EXPECT_EQ(logger->refCount(), 1u);
}
