#pragma once
// Little CMS's own command-line tool as an oracle of colour conversions, and the white-point
// step between the program's D65 XYZ and the tool's D50 ones.
#include <lcms2.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace veyra::test {

inline bool hasTransicc() { return !QStandardPaths::findExecutable(QStringLiteral("transicc")).isEmpty(); }

// transicc's numbers for one input line from profile `from` to `to` ("*XYZ", "*Lab" or a
// file) with rendering intent `intent`; none without the tool.
template <std::size_t Out, std::size_t In>
std::optional<std::array<double, Out>> transiccValues(const QString& from, const QString& to,
                                                      const std::array<double, In>& in, int intent) {
  if (!hasTransicc()) return std::nullopt;
  QProcess p;
  p.start(QStringLiteral("transicc"), {QStringLiteral("-t%1").arg(intent), "-n", "-i", from, "-o", to});
  QStringList words;
  for (const double v : in) words << QString::number(v, 'f', 6);
  p.write((words.join(u' ') + u'\n').toLatin1());
  p.closeWriteChannel();
  if (!p.waitForFinished(10000)) return std::nullopt;
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return std::nullopt;
  const QStringList got = lines.last().split(' ', Qt::SkipEmptyParts);
  if (got.size() < qsizetype(Out)) return std::nullopt;
  std::array<double, Out> out{};
  for (std::size_t i = 0; i < Out; ++i) out[i] = got[qsizetype(i)].toDouble();
  return out;
}

// Three numbers in and out, relative colorimetric.
inline std::optional<std::array<double, 3>> transicc(const QString& from, const QString& to,
                                                     const std::array<double, 3>& in) {
  return transiccValues<3>(from, to, in, 1);
}

// Many lines through one run of the tool: one answer per input, in order; none without the
// tool or when it answers fewer lines.
template <std::size_t Out, std::size_t In>
std::optional<std::vector<std::array<double, Out>>> transiccLines(const QString& from, const QString& to,
                                                                  const std::vector<std::array<double, In>>& in,
                                                                  int intent) {
  if (!hasTransicc()) return std::nullopt;
  QProcess p;
  p.start(QStringLiteral("transicc"), {QStringLiteral("-t%1").arg(intent), "-n", "-i", from, "-o", to});
  QByteArray input;
  for (const auto& line : in) {
    QStringList words;
    for (const double v : line) words << QString::number(v, 'f', 6);
    input += (words.join(u' ') + u'\n').toLatin1();
  }
  p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) return std::nullopt;
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  if (lines.size() < qsizetype(in.size())) return std::nullopt;
  std::vector<std::array<double, Out>> out;
  for (qsizetype i = lines.size() - qsizetype(in.size()); i < lines.size(); ++i) {
    const QStringList got = lines[i].split(' ', Qt::SkipEmptyParts);
    if (got.size() < qsizetype(Out)) return std::nullopt;
    std::array<double, Out> values{};
    for (std::size_t k = 0; k < Out; ++k) values[k] = got[qsizetype(k)].toDouble();
    out.push_back(values);
  }
  return out;
}

// The program's XYZ (D65 of the 10 degree observer, Y 100) as transicc's D50 ones.
inline std::array<double, 3> toD50(double x, double y, double z) {
  const cmsCIEXYZ w65{0.94811, 1.0, 1.07304};
  const cmsCIEXYZ in{x / 100.0, y / 100.0, z / 100.0};
  cmsCIEXYZ d50;
  cmsAdaptToIlluminant(&d50, &w65, cmsD50_XYZ(), &in);
  return {d50.X * 100.0, d50.Y * 100.0, d50.Z * 100.0};
}

}  // namespace veyra::test
