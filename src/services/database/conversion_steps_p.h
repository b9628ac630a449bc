#pragma once
// The ordered steps of the database conversion. Each step runs in one transaction
// together with its row in `versions`.
#include <vector>

#include "conversion_env_p.h"
#include "db_session_p.h"
#include "schema_editor_p.h"

namespace veyra::sysdb {

struct StepContext {
  DbSession& db;
  SchemaEditor schema;
  const ConversionEnv& env;
};

enum StepFlags : unsigned {
  Step_Plain = 0,
  Step_RebuildsTables = 1,  // needs the embedded database's foreign keys off
  Step_CompactBefore = 2,   // compacts, then writes its version row
  Step_CompactAfter = 4,    // writes its version row, then compacts
};

struct ConversionStep {
  int number;
  const char* comment;
  void (*run)(StepContext&);
  unsigned flags;
};

// In ascending order.
const std::vector<ConversionStep>& conversionSteps();
// The schema version this program converts to.
constexpr int kProgramDBVersion = 35041;

// The steps, by range of numbers (one file each).
void step20000(StepContext&);
void step20001(StepContext&);
void step30000(StepContext&);
void step30001(StepContext&);
void step35000(StepContext&);
void step35001(StepContext&);
void step35002(StepContext&);
void step35003(StepContext&);
void step35004(StepContext&);
void step35005(StepContext&);
void step35006(StepContext&);
void step35007(StepContext&);
void step35008(StepContext&);
void step35009(StepContext&);
void step35010(StepContext&);
void step35011(StepContext&);
void step35012(StepContext&);
void step35013(StepContext&);
void step35014(StepContext&);
void step35015(StepContext&);
void step35020(StepContext&);
void step35021(StepContext&);
void step35022(StepContext&);
void step35023(StepContext&);
void step35024(StepContext&);
void step35025(StepContext&);
void step35026(StepContext&);
void step35027(StepContext&);
void step35028(StepContext&);
void step35029(StepContext&);
void step35030(StepContext&);
void step35031(StepContext&);
void step35032(StepContext&);
void step35033(StepContext&);
void step35034(StepContext&);
void step35035(StepContext&);
void step35036(StepContext&);
void step35037(StepContext&);
void step35038(StepContext&);
void step35039(StepContext&);
void step35040(StepContext&);
void step35041(StepContext&);

// Shared by several steps.
void insertRasterRows(DbSession& db, const QString& group, const std::vector<struct RasterRow>& rows);
bool machineGroupExists(DbSession& db, const QString& group);
void insertOutputDeviceGroup(DbSession& db, const QString& group);
void logSkipped(const char* what);

}  // namespace veyra::sysdb
