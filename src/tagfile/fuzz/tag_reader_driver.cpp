/*
 * Runs one block of bytes through the binary, text, XML and registry readers and drops what they
 * load. ReadTagRecords makes four binary passes, with and without the header in both byte orders,
 * and then hands the block as a file path to the readers that open files. Library exceptions are
 * caught load by load, so a rejected load does not keep the later ones from running.
 */
#include "tag_reader_driver.h"

#include <QFile>
#include <cstdlib>
#include <cstring>

#include "framework/veyra_exception.h"
#include "tagfile/date_and_time.h"
#include "tagfile/error_numbers.h"
#include "tagfile/header_archiver.h"
#include "tagfile/xml_registry_archiver.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::tagfile {
namespace {

// Reads its payload as a design object would: a few values, text fields, the rest raw.
class PayloadReader : public CTagFileObject {
 public:
  using CTagFileObject::CTagFileObject;
  void SaveAsTagObj(CBinFileArchiver*) override {}
  // The order and types of the loads are fixed, whatever the record really holds, so the typed
  // loads also meet bytes that were stored as something else.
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
      // A length of 10000 is taken as 4096, 4096 and 1808 bytes.
      const UINT n = static_cast<UINT>(left < sizeof chunk ? left : sizeof chunk);
      // left falls by the bytes asked for, not by those received. Without this break a stated
      // length of 0xFFFFFFFF over a few real bytes would cost 1048576 rounds.
      if (a->LoadBuffer(chunk, n) < n) break;
      left -= n;
    }
  }
  std::uint64_t GetSavedBytes() override { return 0; }
};

// Catches CVeyraException alone; an exception of another type passes through to the caller.
// Nothing tells the caller that f failed, so one that needs to know sets a flag as the last
// statement of f.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const CVeyraException&) {
  }
}

void readAll(CBinFileArchiver& a) {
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
    // Set only after both the seek and the load came back, so the first failure ends the walk; the
    // position after a failed load says nothing about where a next record starts.
    if (!ok) break;
    const std::uint64_t next = a.GetPosition();
    // Aborting, unlike a break, makes the fuzzer report a load that succeeded without advancing.
    if (next <= pos) std::abort();
    pos = next;
  }
  const short queries[][3] = {{16984, 0, -1}, {16984, -1, 102}, {16984, 10, 101}, {600, 0, 100}, {17784, 0, -1}};
  for (const auto& q : queries) {
    PayloadReader r(q[0], q[1], q[2]);
    // The two searches have separate guards, so the second runs on the same reader even when the
    // first throws.
    guarded([&] { r.LookFor(&a, 1); });
    guarded([&] { r.LookForAndLoad(&a, q[0], q[1], q[2]); });
  }
  // 112 is the header size of CHeaderBinFileArchiver, where its first record starts; 0 lies inside
  // the header. The offsets are used whatever the size of the input, so they can also lie beyond
  // its end.
  for (std::uint64_t at : {std::uint64_t(0), std::uint64_t(112), std::uint64_t(126), std::uint64_t(138)}) {
    PayloadReader colorway(17089, 10, -1);
    guarded([&] { colorway.LoadTagObjFrom(&a, at); });
    PayloadReader raw(16984, 0, -1);
    guarded([&] { raw.FastLoadTagObj(&a); });
  }
  CDateAndTime date;
  // GetString follows outside the guard, so it also runs after a failed load, on whatever the date
  // then holds.
  guarded([&] { date.LookForAndLoad(&a, 0x4000, 0, 100); });
  (void)date.GetString();
}

void readBinary(const std::uint8_t* data, std::size_t size, bool header, bool intel) {
  std::unique_ptr<CBinFileArchiver> a(header ? new CHeaderBinFileArchiver : new CBinFileArchiver);
  a->Open(QStringLiteral("fuzz.ziz"), FileService_Memory, 0);
  // The memory file releases its buffer with free(), so the copy has to come from malloc. At least
  // one byte is requested because malloc(0) may return null, which would look like a failure here.
  auto* copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
  if (!copy) return;
  if (size) std::memcpy(copy, data, size);
  // The archiver owns the copy from here on, so no free follows. With a grow step other than 0,
  // CMemFile would treat the buffer as empty room and the file would have length 0.
  a->MemFileAttach(copy, static_cast<UINT>(size), 0);  // fixed: nothing can be written
  // Set after the buffer is attached, so that the parameter decides the byte order and not the
  // input.
  a->SetIntel(intel);
  readAll(*a);
}

// Line after line with every kind of field the text loads parse, until the file ends.
void readText(CTextFileArchiver& a) {
  for (int line = 0; line < 512; ++line) {
    bool more = true;
    const auto load = [&](auto&& f) {
      try {
        f();
      } catch (const CVeyraException& e) {
        // Any other library error leaves more set, and the next round goes on with the next kind
        // of field.
        if (e.errNumber() == veyra::tagfile::err::EndOfFile) more = false;
      }
    };
    int i = 0;
    unsigned u = 0;
    short h = 0;
    long l = 0;
    float f = 0;
    QString text;
    // The nine kinds take turns: round 13 gives 13 % 9 = 4 and loads a float.
    switch (line % 9) {
      case 0: load([&] { a.LoadValue(i, "%d"); }); break;
      case 1: load([&] { a.LoadValue(u, "%x"); }); break;
      case 2: load([&] { a.LoadValue(h, "%hd"); }); break;
      case 3: load([&] { a.LoadValue(l, "%ld"); }); break;
      case 4: load([&] { a.LoadValue(f, "%f"); }); break;
      case 5: load([&] { a.LoadValue(text, "%s"); }); break;
      case 6: load([&] { a.LoadValue(text, "Name = %[^\n]"); }); break;
      case 7: load([&] { a.LoadValue(text, "%c"); }); break;
      default: load([&] { a.LoadLine(text); }); break;
    }
    if (!more) break;
  }
}

// The registry archiver's stored forms, each line taken as a value.
void parseRegistryForms(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  unsigned char buffer[256];
  for (int line = 0; line < 512 && !f.atEnd(); ++line) {
    // A line longer than 65536 bytes arrives in pieces, each counted as a line of its own.
    const QString text = QString::fromUtf8(f.readLine(1 << 16)).trimmed();
    float fl = 0;
    CRegistryArchiver::ParseFloat(text, fl);
    (void)CRegistryArchiver::ParseDouble(text);
    // The number before the first comma is the byte count to ask for. Text that is no number gives
    // 0; a negative count or one above 256, such as 300, is replaced by 256, the size of the
    // buffer.
    const int n = text.section(u',', 0, 0).toInt();
    CRegistryArchiver::ParseBuffer(text, buffer, n >= 0 && n <= int(sizeof buffer) ? n : int(sizeof buffer));
  }
}

// Archiver must be CTextFileArchiver or derive from it, since readText takes that type. An Open
// that throws skips the reading.
template <class Archiver>
void readThroughTextService(const QString& path) {
  Archiver a;
  guarded([&] {
    a.Open(path, FileService_Stdio, CFile::modeRead);
    readText(a);
  });
}

}  // namespace

void ReadXmlRegistry(const QString& path) {
  // Values of the registry documents the product writes, below the roots they are read from.
  static const char* const kNames[] = {"Version",  "Name",          "Count", "Paper Width", "Gamma",
                                       "Bytes",    "Resolution X",  "Flag",  "Mode",        "Device_Name",
                                       "Customer", "Output Device", "Data",  "Value",       "1st"};
  for (const char* root : {"/*", "//Settings", "/*[1]/*[2]"}) {
    CXMLRegistryArchiver x;
    // A root that fails to open does not skip the loads below, which then run on an archiver
    // without a document.
    guarded([&] { x.OpenDOMDocument(path, QString::fromLatin1(root)); });
    for (const char* n : kNames) {
      const QString name = QString::fromLatin1(n);
      int i = 0;
      unsigned char b = 0, bytes[16] = {};
      char c = 0;
      float f = 0;
      double d = 0;
      QString s;
      guarded([&] { x.LoadValueInt(name, i); });
      guarded([&] { x.LoadValueBoolean(name, b); });
      guarded([&] { x.LoadValueChar(name, c); });
      guarded([&] { x.LoadValueFloat(name, f); });
      guarded([&] { x.LoadValueDouble(name, d); });
      guarded([&] { x.LoadValueString(name, s); });
      guarded([&] { x.LoadValueBSTR(name, &s); });
      // Two lengths are asked for, one shorter than the array and one that fills it.
      guarded([&] { x.LoadValueBuffer(name, bytes, 3); });
      guarded([&] { x.LoadValueBuffer(name, bytes, int(sizeof bytes)); });
    }
  }
}

void ReadXmlRegistry(const std::uint8_t* data, std::size_t size) {
  const veyra::test::MemoryFile input(data, size);
  ReadXmlRegistry(input.path());
}

void ReadTagRecords(const std::uint8_t* data, std::size_t size) {
  for (bool intel : {true, false}) {
    readBinary(data, size, true, intel);
    readBinary(data, size, false, intel);
  }
  const veyra::test::MemoryFile input(data, size);
  const QString path = input.path();
  readThroughTextService<CTextFileArchiver>(path);
  readThroughTextService<CXMLFileArchiver>(path);
  parseRegistryForms(path);
  ReadXmlRegistry(path);
}

}  // namespace veyra::tagfile
