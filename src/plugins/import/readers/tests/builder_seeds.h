#pragma once
// The fuzz seeds of the readers are the fixture builders' files, kept in the tree: a test
// compares the corpus with the builders (VEYRA_UPDATE_SEEDS=1 writes it after a change of
// the builders) and imports every seed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <map>

namespace veyra::import::test {

inline void expectCorpusOfBuilders(const QString& corpus, const std::map<QString, QByteArray>& seeds,
                                   const std::function<unsigned(const QByteArray&)>& import, unsigned leastLines) {
  const bool update = qEnvironmentVariableIsSet("VEYRA_UPDATE_SEEDS");
  for (const auto& [name, bytes] : seeds) {
    QFile f(corpus + QLatin1Char('/') + name);
    if (update) {
      ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
      f.write(bytes);
      continue;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(f.readAll(), bytes) << name.toStdString() << " differs from its builder";
    EXPECT_GE(import(bytes), leastLines) << name.toStdString() << " imports too few lines";
  }
}

}  // namespace veyra::import::test
