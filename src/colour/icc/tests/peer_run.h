#pragma once
// Running the independent colour management tools (Argyll, Little CMS's utilities) over lines
// of numbers, for the peer tests.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <array>
#include <vector>

#define REQUIRE_TOOL(name)                                                             \
  if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty()) {                \
    GTEST_SKIP() << name " is not installed (Debian packages argyll, liblcms2-utils)"; \
  }

namespace veyra::icc::test {

// Runs a tool with input on stdin; the lines of exactly `columns` numbers it prints.
inline std::vector<std::vector<double>> runRows(const QString& tool, const QStringList& args, const QByteArray& input,
                                                int columns, QByteArray* all = nullptr) {
  QProcess p;
  p.start(tool, args);
  p.write(input);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(120000)) << qPrintable(tool);
  const QByteArray out = p.readAllStandardOutput();
  if (all) *all = out;
  std::vector<std::vector<double>> rows;
  for (const QByteArray& line : out.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() != columns) continue;
    std::vector<double> row;
    for (const QByteArray& field : f) {
      bool ok = false;
      const double v = field.toDouble(&ok);
      if (!ok) break;
      row.push_back(v);
    }
    if (int(row.size()) == columns) rows.push_back(std::move(row));
  }
  return rows;
}

inline std::vector<std::array<double, 3>> runTriples(const QString& tool, const QStringList& args,
                                                     const QByteArray& input, QByteArray* all = nullptr) {
  std::vector<std::array<double, 3>> triples;
  for (const auto& row : runRows(tool, args, input, 3, all)) triples.push_back({row[0], row[1], row[2]});
  return triples;
}

}  // namespace veyra::icc::test
