// Every test starts from an empty user registry, as a first run does, whether the tests
// run one per process or all in one.
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace {

void deleteTree(veyra::Registry& hive, const QString& key) {
  for (const QString& sub : hive.subKeys(key)) deleteTree(hive, key + "\\" + sub);
  for (const QString& name : hive.valueNames(key)) hive.deleteValue(key, name);
  hive.deleteKey(key);
}

class FreshHive : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    auto& hive = veyra::settings::test::hive();
    deleteTree(hive, QStringLiteral("software"));
    hive.flush();
  }
};

const bool g_installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshHive);
  return true;
}();

}  // namespace
