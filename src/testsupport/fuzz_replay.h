#pragma once
// Replays a fuzz target's seeds, and deterministic mutations of them, through its driver in
// a test, so that every build feeds the reader damaged input without clang.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace veyra::test {

// Every file of the seed folder, in name order.
QList<QByteArray> corpusSeeds(const QString& folder);

// Runs each seed, then `mutations` mutations of them (flipped bits, boundary values over 1 to
// 8 bytes, cuts, repeated and appended bytes; the same ones in every run).
void replayCorpus(const QList<QByteArray>& seeds, int mutations, const std::function<void(const QByteArray&)>& run);

}  // namespace veyra::test
