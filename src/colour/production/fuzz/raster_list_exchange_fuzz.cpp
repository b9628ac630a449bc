// libFuzzer entry for the raster list XML file; seeds in raster_corpus/. The database is one scratch
// SQLite file of the current schema, made once.
#include <QCoreApplication>

#include "exchange_file_driver.h"
#include "framework/interfaces/nelcourt.h"
#include "platform/class_table.h"
#include "testsupport/scratch_system_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "raster_list_exchange_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static veyra::test::ScratchSystemDatabase db;
  static const ComPtr<INelcourt> list = createInstance<INelcourt>(CLSID_Nelcourt);
  veyra::production::ReadRasterFile(list.Get(), db.folder(), data, size);
  return 0;
}
