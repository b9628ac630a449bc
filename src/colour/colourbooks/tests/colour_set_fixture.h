#pragma once
// A colour-set database on a system database of the current schema, a test's own (an SQLite
// file, or a server database on a server run), with the observer events it sends and the
// engine's own tool to look at it.
#include <gtest/gtest.h>

#include "framework/interfaces/color_set.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/observer_fetch.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "testsupport/error_record.h"
#include "testsupport/qstring_print.h"
#include "testsupport/service_fakes.h"
#include "testsupport/system_database.h"

namespace veyra::colourbooks::test {

using veyra::test::newestError;

inline veyra::test::FakeObserver*& currentObserver() {
  static veyra::test::FakeObserver* observer = nullptr;
  return observer;
}

class ColorSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("colourbooks"))), S_OK);
    observer = makeComObject<veyra::test::FakeObserver>();
    currentObserver() = observer.Get();
    previousFetcher = setObserverFetcher([](IObserver** out) {
      *out = currentObserver();
      if (*out) (*out)->AddRef();
    });
    set = createInstance<IColorSet>(CLSID_ColorSet);
    ASSERT_TRUE(set);
  }
  void TearDown() override {
    set = nullptr;
    setObserverFetcher(previousFetcher);
    currentObserver() = nullptr;
  }
  QString q(const QString& sql) { return db.query(sql); }
  static bool onServer() { return veyra::test::SystemDatabase::onServer(); }
  // The error number of a failed call (0 for success).
  int failure(HRESULT hr) { return SUCCEEDED(hr) ? 0 : newestError(set.Get()); }
  std::vector<_EObserverEvent> takeEvents() { return std::exchange(observer->events, {}); }

  long add(const QString& setName, const QString& name, double x = 10, double y = 20, double z = 30,
           _EColorSetType type = ColorSetType_Book, long ref = 0) {
    long id = 0;
    EXPECT_EQ(set->AddColor(setName, type, name, x, y, z, 0, ref, &id), S_OK) << (setName + u':' + name).toStdString();
    return id;
  }
  QList<_structColor> colours(const QString& setPattern, _EColorSetType type = ColorSetType_Book,
                              _EColorSetSortOrder order = ColorSetSortOrder_Sequence,
                              const QString& colourPattern = QStringLiteral("%")) {
    int n = -1;
    QList<_structColor> list;
    EXPECT_EQ(set->LoadColors(setPattern, type, colourPattern, &n, &list, order), S_OK);
    EXPECT_EQ(n, list.size());
    return list;
  }
  static QStringList namesOf(const QList<_structColor>& list) {
    QStringList names;
    for (const _structColor& c : list) names << c.bstrColorName;
    return names;
  }

  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;  // the application's record set, which names the database
  ComPtr<veyra::test::FakeObserver> observer;
  ObserverFetcher previousFetcher = nullptr;
  ComPtr<IColorSet> set;
};

}  // namespace veyra::colourbooks::test
