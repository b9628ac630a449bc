#pragma once
// The application object started in the test process, as the program starts it: every
// service from its own component, the test process's private folders, messages logged
// (the offscreen platform has nobody to answer them). The log is read from its file.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/shell/startup/veyra_app.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::shelltest {

// Replaces the factory of a class for one test and puts the earlier one back.
class ReplacedClass {
 public:
  ReplacedClass(REFCLSID clsid, ClassFactoryFn factory, const QString& kind = {}) : clsid_(clsid) {
    previous_ = ClassTable::instance().find(clsid);
    ClassInfo info = previous_.value_or(ClassInfo{clsid, {}, {}, kind, nullptr, {}});
    info.create = factory;
    if (!kind.isEmpty()) info.kind = kind;
    ClassTable::instance().registerClass(info);
  }
  ~ReplacedClass() {
    if (previous_)
      ClassTable::instance().registerClass(*previous_);
    else
      ClassTable::instance().unregisterClass(clsid_);
  }
  ReplacedClass(const ReplacedClass&) = delete;
  ReplacedClass& operator=(const ReplacedClass&) = delete;

 private:
  CLSID clsid_;
  std::optional<ClassInfo> previous_;
};

inline HRESULT failingFactory(REFIID, void** ppv) {
  *ppv = nullptr;
  return E_FAIL;
}

inline QStringList readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The index of the first line from `from` on that contains the text, -1 when none does.
inline int lineWith(const QStringList& lines, const QString& text, int from = 0) {
  for (int i = from; i < lines.size(); ++i)
    if (lines[i].contains(text)) return i;
  return -1;
}

class AppTest : public ::testing::Test {
 protected:
  // Every log text is noted, also those written before the logger exists, and passed on.
  void SetUp() override {
    previous_ = setPlatformLogHandler([this](LogLevel level, const char* file, int line, const QString& text) {
      noted << text;
      if (previous_) previous_(level, file, line, text);
    });
  }
  void TearDown() override {
    if (app) app->exitInstance();
    setPlatformLogHandler(previous_);
  }
  bool noted_contains(const QString& text) const { return lineWith(noted, text) >= 0; }
  // Starts the workstation; the log file as start-up names it.
  bool start(app::StartOptions options = {}) {
    app = std::make_unique<app::CVeyraApp>(options);
    const bool started = app->initInstance();
    logName = app->logFileName();
    return started;
  }
  void stop() { app->exitInstance(); }
  QStringList log() const { return readLines(logName.isEmpty() ? defaultLogName() : logName); }
  static QString defaultLogName() {
    return qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Weftorane/WeftoraneLog.log");
  }
  std::string logText() const { return log().join(u'\n').toStdString(); }

  std::unique_ptr<app::CVeyraApp> app;
  QString logName;
  QStringList noted;

 private:
  PlatformLogHandler previous_;
};

}  // namespace veyra::shelltest
