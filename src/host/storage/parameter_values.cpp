#include "host/storage/parameter_values_p.h"

#include "host/storage/undo_file_p.h"
#include "tagfile/error_numbers.h"

namespace veyra::storage {

namespace {

// The stored count of n elements of `bytes` each must fit the rest of the file.
void requireRemaining(CBinFileArchiver& a, std::uint64_t n, std::uint64_t bytes) {
  const std::uint64_t pos = a.GetPosition();
  const std::uint64_t length = a.GetLength();
  if (pos > length || (length - pos) / bytes < n) VEYRA_THROW(veyra::tagfile::err::EndOfFile);
}

}  // namespace

void saveParameterString(CBinFileArchiver& a, const QString& text) {
  const auto n = static_cast<unsigned int>(text.size());
  a.SaveValue(n);
  saveBytes(a, text.utf16(), std::uint64_t{n} * 2);
}

QString loadParameterString(CBinFileArchiver& a) {
  unsigned int n = 0;
  a.LoadValue(n);
  if (n == 0) return QStringLiteral("");
  requireRemaining(a, n, 2);
  // The file holds UTF-16 little-endian, the code units' own order here.
  QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
  loadBytes(a, text.data(), std::uint64_t{n} * 2);
  return text;
}

void saveParameterBuffer(CBinFileArchiver& a, const char* data, unsigned int size) {
  a.SaveValue(size);
  saveBytes(a, data, size);
}

char* loadParameterBuffer(CBinFileArchiver& a, unsigned int* size) {
  unsigned int n = 0;
  a.LoadValue(n);
  *size = 0;
  if (n == 0) return nullptr;
  requireRemaining(a, n, 1);
  TaskMemBuffer buffer = allocTaskMem(n);
  loadBytes(a, buffer.get(), n);
  *size = n;
  return buffer.release();
}

}  // namespace veyra::storage
