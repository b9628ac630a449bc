#pragma once
// A program folder of the test's own, published as the application's directory (a stand-in
// application interface, and the directory accessor the version functions ask), for the tests of
// what the program reads beside itself: the patch list, the default settings file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "funclib/design_utils/version_info.h"
#include "services/service_registry/process_values.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir() = freshDir(QStringLiteral("program"));
    DllSetVeyraAppItf(reinterpret_cast<CVeyraAppItf*>(&dir()));
    SetAppDirectoryAccessor([](CVeyraAppItf*) { return dir(); });
  }
  void TearDown() override {
    SetAppDirectoryAccessor(nullptr);
    DllSetVeyraAppItf(nullptr);
  }
  static QString& dir() {
    static QString d;
    return d;
  }
  // A file of the program folder, written anew.
  static void write(const QString& name, const QByteArray& bytes) {
    QFile f(dir() + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  static void writePatchList(const QByteArray& bytes) { write(QStringLiteral("Patch.txt"), bytes); }
};

}  // namespace veyra::test
