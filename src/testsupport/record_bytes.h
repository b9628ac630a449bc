#pragma once
// Golden bytes of stored records, built field by field in either byte order, and the
// archivers that write and read them through a file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <functional>

#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/tag_file_object.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

// Appends values in Intel (little-endian) or Motorola order; UTF-16 is always little-endian.
class Bytes {
 public:
  explicit Bytes(bool intel) : intel_(intel) {}
  template <class T>
  Bytes& v(T value) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof b);
    for (std::size_t i = 0; i < sizeof b; ++i) data_.append(char(b[intel_ ? i : sizeof b - 1 - i]));
    return *this;
  }
  Bytes& u16(unsigned v) { return this->v(std::uint16_t(v)); }
  Bytes& i16(int v) { return this->v(std::int16_t(v)); }
  Bytes& u32(std::uint32_t v) { return this->v(v); }
  Bytes& u64(std::uint64_t v) { return this->v(v); }
  Bytes& f32(float v) { return this->v(v); }
  Bytes& f64(double v) { return this->v(v); }
  Bytes& zeros(int n) {
    data_.append(QByteArray(n, '\0'));
    return *this;
  }
  // A fixed field of n UTF-16 units.
  Bytes& utf16(const QString& s, int n) {
    for (int i = 0; i < n; ++i) {
      const char16_t c = i < s.size() ? s[i].unicode() : 0;
      data_.append(char(c & 0xFF)).append(char(c >> 8));
    }
    return *this;
  }
  // A fixed field of n 8-bit characters.
  Bytes& ansi(const QByteArray& s, int n) {
    data_.append(s.left(n)).append(QByteArray(std::max<int>(0, n - int(s.size())), '\0'));
    return *this;
  }
  Bytes& raw(const QByteArray& b) {
    data_.append(b);
    return *this;
  }
  // A tag head: 64-bit length when bit 0x4000 of the main id is set.
  Bytes& head(short main, short sub, short version, std::uint64_t length) {
    v(main).v(sub).v(version);
    return (main & 0x4000) ? u64(length) : u32(std::uint32_t(length));
  }
  const QByteArray& data() const { return data_; }
  int size() const { return int(data_.size()); }

 private:
  bool intel_;
  QByteArray data_;
};

inline QString tempFile(const char* tag) { return veyra::test::freshDir(tag) + "/record.bin"; }

// What the body writes through an archiver of that byte order.
inline QByteArray written(bool intel, const std::function<void(CBinFileArchiver*)>& body) {
  const QString path = tempFile("write");
  {
    CBinFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    a.SetIntel(intel);
    body(&a);
    a.Close();
  }
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Runs body on an archiver that reads bytes in that byte order.
inline void reading(const QByteArray& bytes, bool intel, const std::function<void(CBinFileArchiver*)>& body) {
  const QString path = tempFile("read");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeRead);
  a.SetIntel(intel);
  body(&a);
  a.Close();
}

// The error number with which reading the record from position 0 failed, 0 on success.
inline int loadError(CTagFileObject& record, const QByteArray& bytes, bool intel) {
  int error = 0;
  reading(bytes, intel, [&](CBinFileArchiver* a) {
    try {
      record.LoadTagObjFrom(a, 0);
    } catch (const CVeyraException& e) {
      error = e.errNumber();
    }
  });
  return error;
}

// The error record number a failed call left, 0 when there is none.
template <class T>
int lastError(T* object) {
  ComPtr<IQVError> e;
  if (FAILED(queryInterface(object, &e)) || !e) return -1;
  int n = 0;
  return SUCCEEDED(e->GetError(&n)) ? n : 0;
}

}  // namespace veyra::test
