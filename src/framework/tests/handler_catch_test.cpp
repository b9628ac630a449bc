// The catch of dialog handlers: every failure reaches the installed display as one
// record, and the handler returns normally whether or not anyone shows it.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "framework/catching.h"
#include "framework/error_display_hook.h"
#include "framework/handler_catch.h"
#include "platform/log_hook.h"

namespace handler_catch_test {

namespace {

std::vector<_QVComError> g_shown;

void keepRecord(const _QVComError& r) { g_shown.push_back(r); }
void failToShow(const _QVComError&) { throw std::runtime_error("no dialog"); }

enum class HandlerThrow { Veyra, OutOfMemory, Foreign };

int handlerCatchLine = 0;
// A command handler as a dialog writes it.
void onCommand(HandlerThrow kind) {
  VEYRA_HANDLER_TRY
  switch (kind) {
    case HandlerThrow::Veyra: VEYRA_THROW_TEXT(4711, QStringLiteral("pattern.ziz"));
    case HandlerThrow::OutOfMemory: throw std::bad_alloc();
    case HandlerThrow::Foreign: throw 42;
  }
  VEYRA_HANDLER_CATCH handlerCatchLine = __LINE__;
}

class HandlerCatch : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shown.clear();
    previous_ = veyra::setErrorRecordDisplay(&keepRecord);
  }
  void TearDown() override { veyra::setErrorRecordDisplay(previous_); }

 private:
  veyra::ErrorRecordDisplay previous_ = nullptr;
};

TEST_F(HandlerCatch, EveryFailureIsShownOnceWithItsNumberFileAndLine) {
  struct Case {
    HandlerThrow kind;
    int number;
    bool ownRecord;  // the exception's own record rather than the catch's file and line
  };
  for (const Case c : {Case{HandlerThrow::Veyra, 4711, true}, Case{HandlerThrow::OutOfMemory, 1, false},
                       Case{HandlerThrow::Foreign, 3, false}}) {
    g_shown.clear();
    onCommand(c.kind);
    ASSERT_EQ(g_shown.size(), 1u) << c.number;
    const _QVComError& r = g_shown.front();
    EXPECT_EQ(r.inErrNumber, c.number);
    EXPECT_STREQ(r.szSourceFileName, "handler_catch_test.cpp");
    if (c.ownRecord) {
      EXPECT_EQ(r.bstrLangIndependant, QStringLiteral("pattern.ziz"));
      EXPECT_LT(r.inSourceLineNumber, handlerCatchLine);
    } else {
      EXPECT_TRUE(r.bstrLangIndependant.isNull());
      EXPECT_EQ(r.inSourceLineNumber, handlerCatchLine);
    }
  }
}

TEST_F(HandlerCatch, GuardNamesTheHandlerSourceItIsGiven) {
  veyra::handlerGuard("CriticalErrorDialog", 77, [] { throw std::runtime_error("x"); });
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].inErrNumber, 3);
  EXPECT_STREQ(g_shown[0].szSourceFileName, "CriticalErrorDialog");
  EXPECT_EQ(g_shown[0].inSourceLineNumber, 77);
}

TEST_F(HandlerCatch, HandlerReturnsNormallyWithoutDisplayOrWhenTheDisplayFails) {
  for (veyra::ErrorRecordDisplay display : {veyra::ErrorRecordDisplay{nullptr}, &failToShow}) {
    veyra::setErrorRecordDisplay(display);
    EXPECT_NO_THROW(onCommand(HandlerThrow::Veyra));
  }
  EXPECT_TRUE(g_shown.empty());
}

// Where nothing may be shown, the log keeps the number, with the file of a component's own
// failure and the catching file of any other.
TEST(LoggedCatch, TheLogLineCarriesTheNumberFileAndLine) {
  QStringList lines;
  const veyra::PlatformLogHandler previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& t) { lines.append(t); });
  try {
    VEYRA_THROW(CVeyraException::NullPointer);
  } catch (...) {
    veyra::logCaughtException("Catcher", 12, QStringLiteral("Error: Exception during OnMouseMove() of CImageView !"));
  }
  try {
    throw std::bad_alloc();
  } catch (...) {
    veyra::logCaughtException("Catcher", 12, QStringLiteral("Error: Exception during OnMouseWheel() of CImageView !"));
  }
  veyra::setPlatformLogHandler(previous);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(
      QStringLiteral("Error: Exception during OnMouseMove() of CImageView ! (error 7, handler_catch_test.cpp, line ")))
      << qPrintable(lines[0]);
  EXPECT_EQ(lines[1],
            QStringLiteral("Error: Exception during OnMouseWheel() of CImageView ! (error 1, Catcher, line 12)"));
}

// The tolerated number is an answer; every other failure, and a tolerated number's neighbour,
// goes on as it was.
TEST(Catching, ToleratingStopsOnlyTheNamedNumber) {
  int ran = 0;
  EXPECT_TRUE(veyra::tolerating(4161, [&] { ++ran; }));
  EXPECT_FALSE(veyra::tolerating(4161, [&] { VEYRA_THROW(4161); }));
  try {
    veyra::tolerating(4161, [&] { VEYRA_THROW(4162); });
    ADD_FAILURE() << "4162 was swallowed";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4162);
  }
  EXPECT_THROW(veyra::tolerating(4161, [] { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_EQ(ran, 1);
}

// A best-effort step never lets a failure out, and the log tells which failure it was.
TEST(Catching, BestEffortLogsTheFailureAndGoesOn) {
  QStringList lines;
  const veyra::PlatformLogHandler previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& t) { lines.append(t); });
  EXPECT_TRUE(veyra::bestEffort("Closer", 3, QStringLiteral("Warning: not closed !"), [] {}));
  EXPECT_FALSE(veyra::bestEffort("Closer", 3, QStringLiteral("Warning: not closed !"), [] { throw 5; }));
  veyra::setPlatformLogHandler(previous);
  EXPECT_EQ(lines, QStringList{QStringLiteral("Warning: not closed ! (error 3, Closer, line 3)")});
}

}  // namespace

}  // namespace handler_catch_test
