#pragma once
// A grabbed picture held against its reviewed reference (ImageMagick's `compare -metric AE`
// with a small fuzz). With VEYRA_WRITE_REFERENCES=1 the reference is written anew for review.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace veyra::test {

inline bool canComparePictures() { return !QStandardPaths::findExecutable(QStringLiteral("compare")).isEmpty(); }

// Empty when the picture matches (or was written); otherwise what differs and where both are.
inline QString differenceFromReference(const QImage& image, const QString& referenceDir, const QString& name) {
  const QString reference = referenceDir + QLatin1Char('/') + name + QStringLiteral(".png");
  if (qEnvironmentVariableIntValue("VEYRA_WRITE_REFERENCES") == 1)
    return image.save(reference) ? QString() : QStringLiteral("cannot write ") + reference;
  // Beside the test's other output in the build tree, where a failure's picture stays to be seen.
  const QString outDir = QDir::current().filePath(QStringLiteral("veyra_grabbed"));
  QDir().mkpath(outDir);
  const QString grabbed = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
  if (!image.save(grabbed)) return QStringLiteral("cannot write ") + grabbed;
  QProcess compare;
  compare.start(QStringLiteral("compare"), {"-metric", "AE", "-fuzz", "2%", reference, grabbed, "null:"});
  if (!compare.waitForFinished(30000)) return QStringLiteral("compare did not finish");
  const QString differing = QString::fromUtf8(compare.readAllStandardError()).trimmed();
  if (differing == QLatin1String("0")) return {};
  return differing + QStringLiteral(" pixels differ from ") + reference + QStringLiteral(" in ") + grabbed;
}

}  // namespace veyra::test
