/*
 * Readies the process once, then gives a test its own database connection and colour set and, when
 * it asks through makeManager, a view manager. SetUp publishes the set before any manager can
 * exist, and TearDown takes things apart the other way round. Tests fill books with book(), reach
 * the windows behind the interfaces with mgr() and windowOf(), and call settle() to let queued
 * events and deletions run.
 */
#pragma once
// Colour-book windows on a real colour-set database of the test's own (an SQLite file, or a
// server database on a server run), published as the program publishes it, with the real
// observer service, text manager and colour block view, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/qstring_print.h"
#include "testsupport/system_database.h"
#include "ui/colourbooks/color_view_dialog.h"
#include "ui/colourbooks/color_views.h"

namespace veyra::swatchery::test {

// The static's initialiser runs at the first call, so later suites in the same process reuse what
// it set up.
inline void prepareProcess() {
  static const bool done = [] {
    veyra::test::ObserverServiceEnvironment().SetUp();
    veyra::test::initDisplayOnSrgb();
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
    return true;
  }();
  (void)done;
}

class BooksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prepareProcess(); }
  void SetUp() override {
    QString why;
    // The skip leaves SetUp here, but TearDown still runs, so it has to cope with a manager and a
    // set that are null.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("colourbooks"))), S_OK);
    set = createInstance<IColorSet>(CLSID_ColorSet);
    ASSERT_TRUE(set);
    DllSetColorSet(set.Get());
  }
  void TearDown() override {
    // The manager and the windows queued for deletion go while the colour set is still published;
    // withdrawing the set first would leave them to close without it.
    if (manager) manager->ReleaseAllInterfaces();
    manager = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DllReleaseColorSet();
    set = nullptr;
  }
  // A failed ASSERT leaves just this helper, not the calling test, which goes on with a null
  // manager.
  void makeManager() {
    ASSERT_EQ(createInstance<IColorViewManager>(CLSID_ColorViewManager, manager.ReleaseAndGetAddressOf()), S_OK);
  }
  CColorViewManager* mgr() const { return static_cast<CColorViewManager*>(manager.Get()); }
  // A book of n colours "C1" … with X, Y, Z from the number.
  void book(const QString& name, int n, _EColorSetType type = ColorSetType_Book) {
    if (type == ColorSetType_Book)
      ASSERT_EQ(set->AddColorBook(name, 0), S_OK);
    else
      ASSERT_EQ(set->AddColorCard(name, 0), S_OK);
    // The three remainders have different periods, so neighbours differ: C1 is 10, 12, 15 and C61
    // is 10, 72, 25. A whole triple comes back after 2100 colours.
    for (int i = 0; i < n; ++i) {
      long id = 0;
      ASSERT_EQ(
          set->AddColor(name, type, QStringLiteral("C%1").arg(i + 1), 10 + i % 60, 12 + i % 70, 15 + i % 50, 0, 0, &id),
          S_OK);
    }
  }
  CColorViewDialog* windowOf(IColorView* v) const { return static_cast<CColorView*>(v)->window(); }
  QString q(const QString& sql) const { return db.query(sql); }
  void settle() {
    // processEvents does not carry out a deleteLater posted outside a running event loop, so those
    // deletions are sent by hand.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<IColorSet> set;
  ComPtr<IColorViewManager> manager;
};

}  // namespace veyra::swatchery::test
