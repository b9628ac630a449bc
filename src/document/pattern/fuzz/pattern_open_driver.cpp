// The design-open driver shared by the fuzz target and the damaged-file tests.
#include "pattern_open_driver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "testsupport/test_design.h"

namespace veyra::pattern {

namespace {

// One folder per process, emptied before each open, so that companions never pile up.
QString designPath() {
  // Removed when the process ends (a replay test's too).
  static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/veyra-design-fuzz-XXXXXX"));
  static const QString dir = folder.path();
  for (const QString& f : QDir(dir).entryList(QDir::Files)) QFile::remove(dir + QLatin1Char('/') + f);
  return dir + QStringLiteral("/D.ziz");
}

}  // namespace

bool OpenDesignFromBytes(const std::uint8_t* data, std::size_t size) {
  veyra::test::prepareDesignProcess();
  const QString path = designPath();
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  // A part still held elsewhere when the design goes is reported by its destructor.
  bool partsHeld = false;
  const veyra::PlatformLogHandler previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) {
        if (text.contains(QStringLiteral("outstanding reference"))) partsHeld = true;
      });
  ComPtr<IPattern> d;
  if (FAILED(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()))) {
    veyra::setPlatformLogHandler(previous);
    return false;
  }
  d->SetName(path);
  bool kept = true;
  if (d->OpenFile(PatternAccess_ReadWrite) == S_OK) {
    try {
      veyra::test::snapshotPixels(d.Get());
    } catch (const veyra::test::DesignError&) {
      // A line that fails its check on reading is reported; that is all that is asked.
    }
    d->CloseFile(0);
  } else {
    char open = 1;
    d->IsArchiverOpen(&open);
    kept = open == 0 && veyra::test::errorNumber(d.Get()) != 0;
  }
  d->Destroy();
  d = nullptr;
  veyra::setPlatformLogHandler(previous);
  return kept && !partsHeld;
}

}  // namespace veyra::pattern
