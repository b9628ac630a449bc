// veyra-thumbnailer: thumbnails and tips of design files for file managers. It reads what it
// needs of a design without denying other openers anything, writes nothing but its output
// and logs to stderr.
#include <QCoreApplication>

#include "desktop/thumbnailer_run.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  return veyra::desktop::runThumbnailer(arguments);
}
