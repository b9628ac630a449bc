// veyra-pellacor: turns a file printer's page design into a TIFF file.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "pellacor_run.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr), out(stdout);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const int code = veyra::print::RunPellacor(args, err, out);
  out.flush();
  err.flush();
  return veyra::platform::endStandardOutput("veyra-pellacor", code);
}
