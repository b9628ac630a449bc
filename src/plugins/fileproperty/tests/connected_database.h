#pragma once
// A system database of the test's own (SQLite, or the run's PostgreSQL server) with the
// process's record sets connected to it, as the program connects them at start-up.
#include <gtest/gtest.h>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "testsupport/system_database.h"

namespace veyra::fileproperty {

class ConnectedDatabase {
 public:
  // False, with the reason, when the run's engine cannot be had.
  bool connect(const QString& name, QString* why) {
    if (!veyra::test::SystemDatabase::available(why)) return false;
    const QString connection = db.create(name);
    rs_ = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    EXPECT_TRUE(rs_);
    EXPECT_EQ(rs_ ? rs_->SetConnection(connection) : E_FAIL, S_OK);
    return true;
  }
  bool connected() const { return static_cast<bool>(rs_); }
  ~ConnectedDatabase() {
    if (rs_) rs_->CloseConnection();
  }

  veyra::test::SystemDatabase db;

 private:
  ComPtr<IVeyraDBRecSet> rs_;
};

}  // namespace veyra::fileproperty
