// libFuzzer entry for the simulation XML file; seeds in simulation_corpus/. The database is one scratch
// SQLite file of the current schema, made once.
#include <QCoreApplication>

#include "exchange_file_driver.h"
#include "framework/interfaces/simulator_access.h"
#include "platform/class_table.h"
#include "testsupport/scratch_system_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "simulation_exchange_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static veyra::test::ScratchSystemDatabase db;
  static const ComPtr<ISimulatorAccess> store = createInstance<ISimulatorAccess>(CLSID_SimulatorAccess);
  veyra::production::ReadSimulationFile(store.Get(), db.folder(), data, size);
  return 0;
}
