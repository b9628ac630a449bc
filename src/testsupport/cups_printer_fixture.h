#pragma once
// The printers' fixture with a CUPS server of the suite's own on loopback (test printers
// "vpdf" and the file queues), started once for a suite: where it cannot start a test fails on
// CI (cupsRequired) and is skipped elsewhere.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "testsupport/cups_server.h"
#include "testsupport/printer_fixture.h"

namespace veyra::test {

// Suite names the suite, which keeps a server of its own.
template <class Suite>
class CupsPrinterTest : public PrinterTest {
 protected:
  static void SetUpTestSuite() { startServer(false); }
  static void TearDownTestSuite() { server_.reset(); }
  // The server, with the generic PDF queue "gpdf" besides when asked; none when it fails.
  static void startServer(bool withGenericPdfQueue) {
    server_ = std::make_unique<CupsServer>();
    if (!server_->start(&why_)) return server_.reset();
    if (withGenericPdfQueue && !server_->addGenericPdfQueue(&why_)) {
      why_ = QStringLiteral("no generic PDF queue: ") + why_;
      server_.reset();
    }
  }
  // A subclass goes on after this unless IsSkipped() or HasFatalFailure().
  void SetUp() override {
    if (!server_) {
      if (cupsRequired()) FAIL() << "CUPS cannot start: " << why_.toStdString();
      GTEST_SKIP() << "CUPS cannot start: " << why_.toStdString();
    }
    PrinterTest::SetUp();
  }
  CupsServer& server() { return *server_; }

  static inline std::unique_ptr<CupsServer> server_;
  static inline QString why_;
};

}  // namespace veyra::test
