#pragma once
// The private folders of one test process.
#include <QString>

namespace veyra::test {

// The process's own temporary root; XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_RUNTIME_DIR and HOME point below it for the whole run.
QString tempRoot();
// A fresh, empty folder below the root for one test.
QString freshDir(const QString& name);
// Points the XDG folders and HOME below the root, each readable by this user only; every test
// main calls it before anything reads a setting.
void usePrivateFolders();

}  // namespace veyra::test
