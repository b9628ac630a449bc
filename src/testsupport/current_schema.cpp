/*
 * Runs the database conversion on one connection with nobody at the keyboard: callbacks supply the
 * settings, and a silent message peer says yes to whatever is asked.
 */
#include "testsupport/current_schema.h"

#include <memory>

#include "services/database/conversion_env_p.h"
#include "services/database/db_conversion_p.h"

namespace veyra::test {
namespace {

class NoMessages : public veyra::sysdb::MessagePeer {
 public:
  int askYesNo(int) override { return 6; }  // IDYES
  void question(int, const QString&, unsigned int) override {}
  void info(int) override {}
};

}  // namespace

void convertToCurrentSchema(const QString& connection) {
  veyra::sysdb::ConversionEnv env;
  // Captured by copy, so the callback does not depend on the caller's string.
  env.connectionString = [connection] { return connection; };
  env.infoMgmtDataDir = [] { return QString(); };
  env.dataDir = [] { return QString(); };
  env.messages = std::make_shared<NoMessages>();
  veyra::sysdb::convertDatabase(env);
}

}  // namespace veyra::test
