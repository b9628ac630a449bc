#pragma once
// A predefined cursor file of store version 100, made by hand: the count and positions of its
// cursors right after the store's tag header, then the cursors (boxes of diameter 5, 6, …,
// each with a preview of one pixel). `claimed` is the count the file states.
#include <QByteArray>
#include <QFile>
#include <cstring>

#include "tagfile/header_archiver.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

inline QByteArray legacyCursorFile(quint32 count, quint32 claimed) {
  const auto put = [](QByteArray& b, qsizetype offset, auto v) { std::memcpy(b.data() + offset, &v, sizeof v); };
  QByteArray file;
  {
    const QString path = freshDir(QStringLiteral("legacy_cursor_header")) + QStringLiteral("/h.cur");
    CHeaderBinFileArchiver a;  // the file header as the archiver writes it
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    a.Close();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    file = f.readAll();
  }
  constexpr short kMain = 22384;
  const qsizetype records = file.size() + 14 + 4 + 8 * count;
  const qsizetype recordBytes = 14 + 52 + 4;
  QByteArray tag(14 + 4 + 8 * count, '\0');
  put(tag, 0, kMain);
  put(tag, 4, short(100));
  put(tag, 6, quint64(4 + 8 * count));
  put(tag, 14, claimed);
  for (quint32 i = 0; i < count; ++i) put(tag, 18 + 8 * i, quint64(records + i * recordBytes));
  file += tag;
  for (quint32 i = 0; i < count; ++i) {
    QByteArray r(recordBytes, '\0');
    put(r, 0, kMain);
    put(r, 2, short(10));
    put(r, 4, short(300));
    put(r, 6, quint64(56));
    put(r, 14, qint32(0));             // a box
    put(r, 14 + 8, quint32(5 + i));    // diameter
    put(r, 14 + 12, quint32(100));     // roundness
    put(r, 14 + 48, quint32(1));       // side
    put(r, 14 + 52, quint32(0xABCD));  // the pixel
    file += r;
  }
  return file;
}

}  // namespace veyra::test
