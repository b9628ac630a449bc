#pragma once
// Pictures made by real tools (netpbm, libtiff's tools, tificc) in a test folder, and the
// reference pixels those tools decode them to.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace veyra::import::test {

// Runs a shell command line in the folder; true when it ended with 0.
inline bool runIn(const QString& dir, const QString& command, QString* output = nullptr) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  const bool done = p.waitForFinished(60000);
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QStringList missingTools(const QStringList& tools) {
  QStringList missing;
  for (const QString& t : tools)
    if (QStandardPaths::findExecutable(t).isEmpty()) missing << t;
  return missing;
}

// A PBM, PGM, PPM or PAM file: samples as read (maxval up to 65535).
struct Pnm {
  int width = 0, height = 0, depth = 0, maxval = 0;
  std::vector<std::uint16_t> samples;
  std::uint16_t at(int x, int y, int c = 0) const { return samples[(std::size_t(y) * width + x) * depth + c]; }
  // 8 bits of a sample (the high byte of 16-bit ones).
  std::uint8_t byte(int x, int y, int c = 0) const {
    const std::uint16_t v = at(x, y, c);
    return std::uint8_t(maxval > 255 ? v >> 8 : v);
  }
  bool valid() const { return width > 0 && height > 0 && samples.size() == std::size_t(width) * height * depth; }
};

Pnm readPnm(const QString& path);

// The source pictures every fixture starts from, made in the folder: src.ppm (many
// colours), src16.ppm, src.pgm, src16.pgm, src.pbm, few.ppm (12 colours) and rgba.pam.
bool makeSources(const QString& dir, int width, int height, QString* output);

// The sources of our own decoders' fixtures: rgb.ppm (1305 colours), few.ppm (12), src.pgm,
// src16.pgm, src.pbm and rgba.pam (rgb.ppm with a ramp of opacity).
bool makeOwnSources(const QString& dir, int width, int height, QString* output);

}  // namespace veyra::import::test
