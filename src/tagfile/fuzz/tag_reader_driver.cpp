#include "tag_reader_driver.h"

#include <cstdlib>
#include <cstring>

#include "framework/veyra_exception.h"
#include "tagfile/date_and_time.h"
#include "tagfile/header_archiver.h"

namespace veyra::tagfile {
namespace {

// Reads its payload as a design object would: a few values, text fields, the rest raw.
class PayloadReader : public CTagFileObject {
 public:
  using CTagFileObject::CTagFileObject;
  void SaveAsTagObj(CBinFileArchiver*) override {}
  void LoadAsTagObj(CBinFileArchiver* a) override {
    short s = 0;
    long i = 0;  // a stored long: 4 bytes
    double d = 0;
    QString text;
    a->LoadValue(s);
    a->LoadValue(i);
    a->LoadValue(d);
    a->LoadStringW(text, 20);
    a->LoadString_U(text, 10);
    char chunk[4096];
    for (std::uint64_t left = GetLength(); left > 0;) {
      const UINT n = static_cast<UINT>(left < sizeof chunk ? left : sizeof chunk);
      if (a->LoadBuffer(chunk, n) < n) break;
      left -= n;
    }
  }
  std::uint64_t GetSavedBytes() override { return 0; }
};

template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const CVeyraException&) {
  }
}

void readAll(CHeaderBinFileArchiver& a) {
  // The chain, record by record; every load must move forward.
  std::uint64_t pos = a.GetOffsetToFirstTag();
  for (int i = 0; i < 100000; ++i) {
    PayloadReader r(-1, -1, -1);
    bool ok = false;
    guarded([&] {
      a.Seek(static_cast<std::int64_t>(pos), 0, false);
      r.LoadTagObj(&a);
      ok = true;
    });
    if (!ok) break;
    const std::uint64_t next = a.GetPosition();
    if (next <= pos) std::abort();
    pos = next;
  }
  const short queries[][3] = {{16984, 0, -1}, {16984, -1, 102}, {16984, 10, 101}, {600, 0, 100}, {17784, 0, -1}};
  for (const auto& q : queries) {
    PayloadReader r(q[0], q[1], q[2]);
    guarded([&] { r.LookFor(&a, 1); });
    guarded([&] { r.LookForAndLoad(&a, q[0], q[1], q[2]); });
  }
  for (std::uint64_t at : {std::uint64_t(0), std::uint64_t(112), std::uint64_t(126), std::uint64_t(138)}) {
    PayloadReader colorway(17089, 10, -1);
    guarded([&] { colorway.LoadTagObjFrom(&a, at); });
    PayloadReader raw(16984, 0, -1);
    guarded([&] { raw.FastLoadTagObj(&a); });
  }
  CDateAndTime date;
  guarded([&] { date.LookForAndLoad(&a, 0x4000, 0, 100); });
  (void)date.GetString();
}

}  // namespace

void ReadTagRecords(const std::uint8_t* data, std::size_t size) {
  for (bool intel : {true, false}) {
    CHeaderBinFileArchiver a;
    a.Open(QStringLiteral("fuzz.ziz"), FileService_Memory, 0);
    auto* copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    if (!copy) return;
    if (size) std::memcpy(copy, data, size);
    a.MemFileAttach(copy, static_cast<UINT>(size), 0);  // fixed: nothing can be written
    a.SetIntel(intel);
    readAll(a);
  }
}

}  // namespace veyra::tagfile
