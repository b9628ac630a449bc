#pragma once
// Finds the plug-in libraries and registers their classes.
//
// The plug-in folder is $VEYRA_PLUGIN_DIR when set, else <program folder>/../lib/veyra/plugins.
// Every "*.so" in it is loaded (RTLD_NOW | RTLD_LOCAL) and its entry (plugin_entry.h) asked
// for its classes, which go into the class table with the library as their origin. A
// library that does not load, has no entry or lists a malformed table is logged with its
// path and the reason and skipped; the others are still loaded. Loaded libraries stay
// loaded until the process ends.
#include <QString>
#include <QStringList>
#include <vector>

#include "guid.h"

namespace veyra {

class PluginRegistrar {
 public:
  static PluginRegistrar& instance();

  static QString defaultFolder();

  // Loads the libraries of the folder not loaded yet; returns the number of classes added.
  int scan(const QString& folder);
  // Scans the default folder once, on the first call.
  void ensureScanned();

  // The class ids of a kind, after the default folder has been scanned.
  std::vector<CLSID> classesOfKind(const QString& kind);
  QStringList loadedLibraries() const;

  // For tests that scan a folder more than once in one process: forgets the libraries
  // scanned and takes their classes out of the class table, so the next scan registers
  // and reports them again. The libraries stay loaded (their code may still run), and the
  // default folder is not scanned a second time.
  void forgetScansForTests();

 private:
  PluginRegistrar() = default;
  struct Impl;
  Impl& impl() const;
};

}  // namespace veyra
