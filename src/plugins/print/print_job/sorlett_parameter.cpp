/*
 * Writes a print job's values and its printer into the plug-in's record and reads them back,
 * through helpers for text, counted arrays and arrays of fixed length. The calls pass no field
 * names, so SaveValues and LoadValues must name the same fields in the same order; a field added
 * to one has to go at the same place in the other. The printer travels as a number from the global
 * interface table, which ties the record to a live table entry that one load uses up.
 */
#include "sorlett_parameter.h"

#include <cstring>
#include <memory>

#include "framework/veyra_exception.h"
#include "platform/global_interface_table.h"
#include "platform/memory.h"
#include "plugins/base/plugin_impl.h"
#include "plugins/print/print_engine/error_numbers.h"

namespace veyra::print {

namespace {

struct TaskMemFree {
  void operator()(char* p) const { CoTaskMemFree(p); }
};
using Bytes = std::unique_ptr<char, TaskMemFree>;

// The caller owns the returned buffer, which CoTaskMemFree releases; it is null when the call
// supplies none.
Bytes loadBuffer(CPlugInImpl& p, unsigned int* size) {
  char* raw = nullptr;
  p.Fire_LoadBuffer(p.ownHandle(), &raw, size);
  return Bytes(raw);
}

// The size counts the closing NUL: "Ab" takes 6 bytes. An empty text still takes 2, so loading it
// clears the target instead of leaving the old text.
void saveText(CPlugInImpl& p, const QString& text) {
  p.Fire_SaveBuffer(p.ownHandle(), reinterpret_cast<const char*>(text.utf16()),
                    static_cast<unsigned int>(2 * (text.size() + 1)));
}

// An empty buffer leaves the text unchanged.
void loadText(CPlugInImpl& p, QString* text) {
  unsigned int size = 0;
  const Bytes bytes = loadBuffer(p, &size);
  if (size == 0 || !bytes) return;
  // QString copies the characters, so the buffer may go at return. For "Ab", 6 bytes give 3 units
  // and the cut at the NUL leaves 2.
  QString t(reinterpret_cast<const QChar*>(bytes.get()), qsizetype(size / 2));
  if (const qsizetype nul = t.indexOf(QChar(0)); nul >= 0) t.truncate(nul);
  *text = t;
}

template <class T>
void saveArray(CPlugInImpl& p, const T* elements, std::size_t count) {
  p.Fire_SaveLong(p.ownHandle(), int(count));
  // No buffer follows a zero count, and loadArray returns before asking for one; the two must
  // agree or later reads shift.
  if (count) p.Fire_SaveBuffer(p.ownHandle(), reinterpret_cast<const char*>(elements), unsigned(count * sizeof(T)));
}

// The count, then exactly count elements; another size is error 6.
template <class T>
std::vector<T> loadArray(CPlugInImpl& p, const char* what) {
  const int count = p.Fire_LoadLong(p.ownHandle());
  // Checked before the cast below, which would turn -1 into a huge element count.
  if (count < 0) VEYRA_THROW_TEXT(err::WrongSize, QStringLiteral("The record's %1 count is negative.").arg(what));
  std::vector<T> v(static_cast<std::size_t>(count));
  if (count == 0) return v;
  unsigned int size = 0;
  const Bytes bytes = loadBuffer(p, &size);
  // Three ints need exactly 12 bytes. This equality also keeps the copy below inside the vector.
  if (!bytes || std::uint64_t(size) != std::uint64_t(count) * sizeof(T))
    VEYRA_THROW_TEXT(
        err::WrongSize,
        QStringLiteral("The record's %1 hold %2 bytes for %3 entries.").arg(QLatin1String(what)).arg(size).arg(count));
  std::memcpy(v.data(), bytes.get(), size);
  return v;
}

template <class T, std::size_t N>
void loadFixed(CPlugInImpl& p, std::array<T, N>& out, const char* what) {
  // Read into a temporary, so a wrong count throws with the target array untouched.
  const std::vector<T> v = loadArray<T>(p, what);
  if (v.size() != N)
    VEYRA_THROW_TEXT(err::WrongSize,
                     QStringLiteral("The record holds %1 %2, not %3.").arg(v.size()).arg(QLatin1String(what)).arg(N));
  std::copy(v.begin(), v.end(), out.begin());
}

}  // namespace

// The saved record's entry stays: the command that saved it is released by the starter while
// the job waits for its worker, whose load takes the printer and revokes the entry.
CSorlettParameter::~CSorlettParameter() = default;

void CSorlettParameter::revokeCookie() {
  if (cookie_) globalInterfaceTable()->RevokeInterfaceFromGlobal(cookie_);
  cookie_ = 0;
}

void CSorlettParameter::SaveValues() {
  CPlugInImpl& p = plugIn();
  const PrintJobValues& v = values;
  for (const QString* s : {&v.user, &v.title, &v.comment, &v.logoPath, &v.fontName}) saveText(p, *s);
  for (const double d : {v.poWidth, v.poHeight, v.scale, v.startX, v.startY, v.headerMm, v.fontFactor})
    p.Fire_SaveDouble(p.ownHandle(), d);
  for (const bool b : {v.colourBlock, v.printerGamut, v.monitorGamut, v.colourName, v.meshlow, v.header, v.onePage})
    p.Fire_SaveLong(p.ownHandle(), b ? 1 : 0);
  p.Fire_SaveLong(p.ownHandle(), v.logoOrientation);
  saveArray(p, v.pages.data(), v.pages.size());
  saveArray(p, v.colorways.data(), v.colorways.size());
  saveArray(p, v.cells.data(), v.cells.size());
  saveArray(p, v.fonts.data(), v.fonts.size());
  saveArray(p, v.colours.data(), v.colours.size());
  // A repeated save first drops the entry of the previous one, so this object holds at most one.
  // Without a printer the saved number is then 0, which the load takes as none.
  revokeCookie();
  if (printer)
    VEYRA_CHECK(globalInterfaceTable()->RegisterInterfaceInGlobal(printer.Get(), iid_of<IPrinter>(), &cookie_),
                globalInterfaceTable());
  p.Fire_SaveLong(p.ownHandle(), int(cookie_));
}

// Fields are overwritten as they are read, so an error part-way leaves the earlier ones already
// replaced.
void CSorlettParameter::LoadValues() {
  CPlugInImpl& p = plugIn();
  PrintJobValues& v = values;
  for (QString* s : {&v.user, &v.title, &v.comment, &v.logoPath, &v.fontName}) loadText(p, s);
  for (double* d : {&v.poWidth, &v.poHeight, &v.scale, &v.startX, &v.startY, &v.headerMm, &v.fontFactor})
    *d = p.Fire_LoadDouble(p.ownHandle());
  for (bool* b : {&v.colourBlock, &v.printerGamut, &v.monitorGamut, &v.colourName, &v.meshlow, &v.header, &v.onePage})
    *b = p.Fire_LoadLong(p.ownHandle()) != 0;
  v.logoOrientation = p.Fire_LoadLong(p.ownHandle());
  v.pages = loadArray<int>(p, "pages");
  v.colorways = loadArray<int>(p, "colorways");
  loadFixed(p, v.cells, "header cells");
  loadFixed(p, v.fonts, "header fonts");
  loadFixed(p, v.colours, "header colours");
  const DWORD cookie = DWORD(p.Fire_LoadLong(p.ownHandle()));
  if (cookie == 0) return;
  ComPtr<IPrinter> loaded;
  const HRESULT hr = globalInterfaceTable()->GetInterfaceFromGlobal(
      cookie, iid_of<IPrinter>(), reinterpret_cast<void**>(loaded.ReleaseAndGetAddressOf()));
  // The job's worker took the printer with the first load; the command's later loads on the
  // user-interface thread print nothing and find the entry gone.
  if (hr == E_INVALIDARG) {
    printer.Reset();
    return;
  }
  VEYRA_CHECK(hr, globalInterfaceTable());
  // The record's entry goes with its load: the printer now lives in this parameter.
  globalInterfaceTable()->RevokeInterfaceFromGlobal(cookie);
  // Forgets the number if this same object registered it, so that a later save does not revoke it
  // again.
  if (cookie == cookie_) cookie_ = 0;
  printer = loaded;
}

}  // namespace veyra::print
