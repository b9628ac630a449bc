#include "plugin_registrar.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "class_table.h"
#include "log_hook.h"
#include "plugin_entry.h"
#include "program_dir_p.h"

namespace veyra {
namespace {

// More classes than any library holds: a larger count is a corrupt table.
constexpr std::uint32_t kMaxClassesPerLibrary = 4096;

void logSkipped(const QString& path, const QString& reason) {
  VEYRA_LOG(LogLevel::Error, QStringLiteral("The plug-in library \"%1\" is skipped: %2").arg(path, reason));
}

// Registers the classes of one table; returns how many were added.
int registerTable(const QString& path, const PluginClassTable& table) {
  int added = 0;
  for (std::uint32_t i = 0; i < table.count; ++i) {
    const PluginClass& c = table.classes[i];
    const QString id = QString::fromStdString(c.clsid.toString());
    if (c.clsid.isNull() || !c.create) {
      logSkipped(path, QStringLiteral("class %1 of its table has no class id or factory.").arg(i));
      continue;
    }
    // The first registration of a class id stands; a plug-in cannot replace a class.
    if (ClassTable::instance().find(c.clsid)) {
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("The class %1 of \"%2\" is already registered; it is skipped.").arg(id, path));
      continue;
    }
    ClassInfo info{c.clsid,
                   QString::fromUtf8(c.progId ? c.progId : ""),
                   QString::fromUtf8(c.versionIndependentProgId ? c.versionIndependentProgId : ""),
                   QString::fromUtf8(c.kind ? c.kind : ""),
                   c.create,
                   path};
    if (ClassTable::instance().registerClass(info)) ++added;
  }
  return added;
}

}  // namespace

struct PluginRegistrar::Impl {
  std::mutex lock;  // one scan at a time
  std::once_flag defaultScan;
  QStringList loaded;  // canonical paths
};

PluginRegistrar& PluginRegistrar::instance() {
  static PluginRegistrar registrar;
  return registrar;
}

PluginRegistrar::Impl& PluginRegistrar::impl() const {
  static Impl impl;
  return impl;
}

QString PluginRegistrar::defaultFolder() {
  const QString env = qEnvironmentVariable("VEYRA_PLUGIN_DIR");
  if (!env.isEmpty()) return env;
  return QDir::cleanPath(programDir() + QStringLiteral("/../lib/veyra/plugins"));
}

int PluginRegistrar::scan(const QString& folder) {
  std::lock_guard g(impl().lock);
  QDir dir(folder);
  if (!dir.exists()) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("The plug-in folder \"%1\" does not exist.").arg(folder));
    return 0;
  }
  int added = 0;
  const auto files = dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
  for (const QFileInfo& file : files) {
    const QString path = file.canonicalFilePath();
    if (path.isEmpty()) {
      logSkipped(file.absoluteFilePath(), QStringLiteral("it is a link to nothing."));
      continue;
    }
    if (impl().loaded.contains(path)) continue;
    // Kept open even when skipped: its constructors have run and may have registered
    // classes whose code must stay mapped.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      logSkipped(path, QStringLiteral("it cannot be loaded (%1).").arg(QString::fromLocal8Bit(why ? why : "")));
      continue;
    }
    impl().loaded << path;
    auto entry = reinterpret_cast<PluginEntryFn>(dlsym(handle, kPluginEntryName));
    if (!entry) {
      logSkipped(path, QStringLiteral("it has no entry %1.").arg(QLatin1StringView(kPluginEntryName)));
      continue;
    }
    const PluginClassTable* table = entry();
    if (!table || table->abiVersion != kPluginAbiVersion) {
      logSkipped(path, QStringLiteral("its class table is missing or of another version."));
      continue;
    }
    if (table->count > kMaxClassesPerLibrary || (table->count > 0 && !table->classes)) {
      logSkipped(path, QStringLiteral("its class table is malformed."));
      continue;
    }
    added += registerTable(path, *table);
  }
  return added;
}

void PluginRegistrar::ensureScanned() {
  // Callers racing the first scan wait for it to finish.
  std::call_once(impl().defaultScan, [this] { scan(defaultFolder()); });
}

std::vector<CLSID> PluginRegistrar::classesOfKind(const QString& kind) {
  ensureScanned();
  return ClassTable::instance().classesOfKind(kind);
}

void PluginRegistrar::forgetScansForTests() {
  std::lock_guard g(impl().lock);
  for (const ClassInfo& c : ClassTable::instance().all())
    if (!c.origin.isEmpty() && impl().loaded.contains(c.origin)) ClassTable::instance().unregisterClass(c.clsid);
  impl().loaded.clear();
}

QStringList PluginRegistrar::loadedLibraries() const {
  std::lock_guard g(impl().lock);
  return impl().loaded;
}

}  // namespace veyra
