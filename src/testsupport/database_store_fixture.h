#pragma once
// A test of a store on a system database of the current schema, the test's own (an SQLite
// file, or a server database on a server run): the application's record set names it, the
// observer service is published and keeps the events the store sends. Skips where no
// database can be made.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "testsupport/published_observer.h"
#include "testsupport/service_fakes.h"
#include "testsupport/system_database.h"

namespace veyra::test {

class DatabaseStoreTest : public ::testing::Test {
 protected:
  // The database's name in the test's folder (or on the server).
  explicit DatabaseStoreTest(const char* name) : name_(name) {}
  // A subclass makes its store after this, unless IsSkipped() or HasFatalFailure().
  void SetUp() override {
    QString why;
    if (!SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    connect(db.create(QString::fromLatin1(name_)));
    ASSERT_FALSE(HasFatalFailure());
    published = std::make_unique<PublishedObserver>();
    observer = published->observer;
  }
  // A subclass lets its store go before this.
  void TearDown() override { published.reset(); }
  void connect(const QString& connection) {
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(connection), S_OK);
  }
  QString q(const QString& sql) { return db.query(sql); }
  static bool onServer() { return SystemDatabase::onServer(); }
  std::vector<_EObserverEvent> takeEvents() { return std::exchange(observer->events, {}); }

  SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;  // the application's record set, which names the database
  std::unique_ptr<PublishedObserver> published;
  ComPtr<FakeObserver> observer;

 private:
  const char* name_;
};

}  // namespace veyra::test
