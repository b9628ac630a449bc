#pragma once
// The colour-information window beside a real colour-set database (an SQLite file, or a
// PostgreSQL database on a server run) and the real colour view manager with its search window,
// for the windows that find a book colour by name. Skips where no database can be made.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "color_info_window_fixture.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/system_database.h"
#include "ui/colourbooks/color_view_dialog.h"
#include "ui/colourbooks/color_views.h"

namespace veyra::colorinfo::test {

class ColourBookWindow : public ColorInfoWindow {
 protected:
  // The database's name in the test's folder (or on the server).
  explicit ColourBookWindow(const char* database) : database_(database) {}
  // A subclass fills its books after this, unless IsSkipped() or HasFatalFailure().
  void SetUp() override {
    QString why;
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    ColorInfoWindow::SetUp();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QString::fromLatin1(database_))), S_OK);
    set = createInstance<IColorSet>(CLSID_ColorSet);
    ASSERT_TRUE(set);
    DllSetColorSet(set.Get());
    ASSERT_EQ(createInstance<IColorViewManager>(CLSID_ColorViewManager, manager.ReleaseAndGetAddressOf()), S_OK);
    DllSetColorViewManager(manager.Get());
  }
  void TearDown() override {
    if (!set) return ColorInfoWindow::TearDown();
    ColorInfoWindow::TearDown();
    DllReleaseColorViewManager();
    if (manager) manager->ReleaseAllInterfaces();
    manager = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DllReleaseColorSet();
    set = nullptr;
  }
  // The colour view manager's search window, when one is open.
  swatchery::CColorViewDialog* searchWindow() const {
    auto* mgr = static_cast<swatchery::CColorViewManager*>(manager.Get());
    IColorView* v = mgr->searchView();
    return v ? static_cast<swatchery::CColorView*>(v)->window() : nullptr;
  }

  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<IColorSet> set;
  ComPtr<IColorViewManager> manager;

 private:
  const char* database_;
};

}  // namespace veyra::colorinfo::test
