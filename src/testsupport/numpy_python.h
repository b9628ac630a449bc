#pragma once
// The interpreter for oracles written with numpy: the Debian one that python3-numpy serves,
// else the first python3 on the path; empty when neither imports numpy.
#include <QProcess>
#include <QString>

namespace veyra::test {

inline QString pythonWithNumpy() {
  for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import numpy")});
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
  }
  return {};
}

// Runs script with the arguments, standard input given; its standard output, or empty
// with *ok false.
inline QByteArray runPython(const QString& python, const QString& script, const QStringList& args,
                            const QByteArray& input, bool* ok) {
  QProcess p;
  p.start(python, QStringList{script} + args);
  p.write(input);
  p.closeWriteChannel();
  *ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!*ok) return p.readAllStandardError();
  return p.readAllStandardOutput();
}

}  // namespace veyra::test
