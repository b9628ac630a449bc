#include "db_conversion.h"

#include "db_conversion_p.h"

#include <optional>

#include "compaction_step_p.h"
#include "conversion_lock_p.h"
#include "conversion_steps_p.h"
#include "default_data_sync_p.h"
#include "error_numbers.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "shipped_tables_p.h"

namespace veyra::sysdb {
namespace {

constexpr int kNoVersion = 10000;

QString connectionOf(const ConversionEnv& env) { return env.connectionString ? env.connectionString() : QString(); }

// The version, or nothing when the database has no versions table.
std::optional<int> storedVersion(DbSession& db) {
  if (!db.tryQuery(QStringLiteral("SELECT version_id FROM versions"))) return std::nullopt;
  const auto rows =
      db.query(QStringLiteral("SELECT * FROM versions ORDER BY version_id DESC"), {}, {QStringLiteral("version_id")});
  return rows.empty() ? kNoVersion : asInt(rows.front()[0]);
}

// Runs body in one transaction; a failure rolls it back and passes on.
template <class Body>
void inTransaction(DbSession& db, Body&& body) {
  Transaction transaction(db);
  body();
  transaction.commit();
}

void runStep(DbSession& db, const ConversionStep& step, const ConversionEnv& env) {
  if (step.flags & Step_CompactBefore) compactSystemDatabase(db.recSet(), env);
  {
    std::optional<ForeignKeysOff> keysOff;
    if (step.flags & Step_RebuildsTables) keysOff.emplace(db);
    inTransaction(db, [&] {
      StepContext context{db, SchemaEditor(db), env};
      step.run(context);
      db.exec(QStringLiteral("INSERT INTO versions (version_id, version_comments, version_byscript) VALUES (?, ?, ?)"),
              {step.number, QString::fromLatin1(step.comment), true});
    });
  }
  if (step.flags & Step_CompactAfter) compactSystemDatabaseAlone(env);
}

void confirmConversion(const ConversionEnv& env) {
  if (env.messages && env.messages->askYesNo(42) != IDYES) VEYRA_THROW(err::ConversionCancelled);
}

}  // namespace

int readDatabaseVersion(const ConversionEnv& env) {
  DbSession db(createRecSet(connectionOf(env)));
  return storedVersion(db).value_or(kNoVersion);
}

// The lock is held from before the version is read until the last step and the
// compactions are done; the record set opens its connection only under it, since a
// compaction in another process may have replaced the database file.
void convertDatabase(const ConversionEnv& env) {
  const QString connection = connectionOf(env);
  const ConversionLock lock(connection.isEmpty() ? processConnection() : parseConnectionString(connection));
  DbSession db(createRecSet(connection));
  const std::optional<int> stored = storedVersion(db);
  const int version = stored.value_or(kNoVersion);
  if (version > kProgramDBVersion) throw CVeyraException(err::DatabaseNewerThanProgram, "DBConversion", __LINE__);
  // A database without versions or the first shipped table holds nothing of an older program:
  // it is made in the current form without a question.
  const bool empty = !stored && !db.tryQuery(QStringLiteral("SELECT customer_id FROM customers"));
  if (version < kProgramDBVersion && !empty) confirmConversion(env);
  if (version == kNoVersion)
    inTransaction(db, [&] {
      if (!stored) createVersionsTable(db);
      createShippedTables(db);
    });
  for (const ConversionStep& step : conversionSteps())
    if (version < step.number) runStep(db, step, env);
  inTransaction(db, [&] { syncDefaultData(db, env); });
}

}  // namespace veyra::sysdb

void DllConvertDB() { veyra::sysdb::convertDatabase(veyra::sysdb::systemConversionEnv()); }
