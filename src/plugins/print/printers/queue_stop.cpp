#include "queue_stop.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace veyra::print {

StoppedQueue stoppedQueue(const QString& queue) {
  QProcess lpstat;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  lpstat.setProcessEnvironment(env);
  lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue});
  StoppedQueue out;
  if (!lpstat.waitForFinished(5000) || lpstat.exitStatus() != QProcess::NormalExit || lpstat.exitCode() != 0) {
    lpstat.kill();
    lpstat.waitForFinished(1000);
    return out;
  }
  // "printer <name> disabled since <date> -" and the reason on the indented lines below.
  const QStringList lines = QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n');
  if (lines.isEmpty()) return out;
  const QStringList head = lines.front().split(u' ', Qt::SkipEmptyParts);
  out.stopped = head.size() > 2 && head[0] == QLatin1String("printer") && head[2] == QLatin1String("disabled");
  if (!out.stopped) return out;
  QStringList reason;
  for (qsizetype i = 1; i < lines.size() && lines[i].startsWith(u'\t'); ++i) reason << lines[i].trimmed();
  out.reason = reason.join(u' ');
  // CUPS's own word for a queue stopped without a reason says nothing more.
  if (out.reason == QLatin1String("Paused") || out.reason == QLatin1String("reason unknown")) out.reason.clear();
  return out;
}

}  // namespace veyra::print
