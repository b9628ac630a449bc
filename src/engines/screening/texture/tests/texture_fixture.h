/*
 * Builds areas and FFT transforms for the tests and carries pixel planes between an area, a flat
 * vector and raw files. A flat plane stores one line of h pixels after another, w lines in all, so
 * pixel (x, y) sits at x * h + y; pixelsOf and fill share that layout. writeRaw and readRaw move
 * such vectors to and from headerless files, and oracle runs the Python script with whatever
 * arguments it is given.
 */
#pragma once
// Areas, transforms and the numpy oracle of the texture analysis tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "framework/interfaces/area.h"
#include "framework/interfaces/fft_transform.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "testsupport/numpy_python.h"

namespace veyra::texture::test {

inline ComPtr<IArea> makeArea(unsigned int w, unsigned int h, unsigned int bytes) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Area);
  _AreaCreateInfo info{w, h, bytes};
  EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
  return c.As<IArea>();
}

template <class T>
T* line(IArea* a, unsigned int i) {
  void* p = nullptr;
  EXPECT_EQ(a->GetLine(i, &p), S_OK);
  return static_cast<T*>(p);
}

// The area's pixels, line after line.
template <class T>
std::vector<T> pixelsOf(IArea* a) {
  unsigned int w = 0, h = 0;
  a->GetWidthPixel(&w);
  a->GetHeightPixel(&h);
  std::vector<T> out(std::size_t{w} * h);
  for (unsigned int i = 0; i < w; ++i) std::memcpy(out.data() + std::size_t{i} * h, line<T>(a, i), sizeof(T) * h);
  return out;
}

// T must be as wide as the area's pixel, and the vector must hold at least w * h values, since
// each line copies h of them unchecked.
template <class T>
void fill(IArea* a, const std::vector<T>& pixels) {
  unsigned int w = 0, h = 0;
  a->GetWidthPixel(&w);
  a->GetHeightPixel(&h);
  for (unsigned int i = 0; i < w; ++i) std::memcpy(line<T>(a, i), pixels.data() + std::size_t{i} * h, sizeof(T) * h);
}

inline ComPtr<IFFTTransform> makeTransform(std::int32_t type, HRESULT* created = nullptr) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_FFTTransform);
  const HRESULT hr = c->Create(reinterpret_cast<unsigned char*>(&type), sizeof type);
  if (created) *created = hr;
  return c.As<IFFTTransform>();
}

// Random pixels of the variant: 8-bit, 12-bit, or colour with every channel random.
inline std::vector<std::uint32_t> randomPixels(std::size_t n, int bits, unsigned seed) {
  std::mt19937 g(seed);
  std::vector<std::uint32_t> v(n);
  // 32 bits take the generator's whole word, because shifting 1u by 32 is undefined; 12 bits mask
  // with 0xFFF.
  for (auto& p : v) p = bits == 32 ? g() : g() & ((1u << bits) - 1);
  return v;
}

template <class T>
void writeRaw(const QString& path, const std::vector<T>& values) {
  QFile f(path);
  // ASSERT leaves this function only; the calling test runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(values.data()), static_cast<qint64>(sizeof(T) * values.size()));
}

template <class T>
std::vector<T> readRaw(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray b = f.readAll();
  // The division drops an incomplete last element: 10 bytes read as 32-bit values give 2.
  std::vector<T> v(static_cast<std::size_t>(b.size()) / sizeof(T));
  std::memcpy(v.data(), b.constData(), v.size() * sizeof(T));
  return v;
}

// Runs the oracle; its standard output.
inline QByteArray oracle(const QStringList& args) {
  static const QString python = veyra::test::pythonWithNumpy();
  // An empty result also means no Python with numpy, which haveNumpy tells apart.
  if (python.isEmpty()) return {};
  bool ok = false;
  const QByteArray out =
      veyra::test::runPython(python, QStringLiteral(TEXTURE_TEST_DIR "/texture_oracle.py"), args, {}, &ok);
  EXPECT_TRUE(ok) << out.toStdString();
  return out;
}

inline bool haveNumpy() { return !veyra::test::pythonWithNumpy().isEmpty(); }

}  // namespace veyra::texture::test
