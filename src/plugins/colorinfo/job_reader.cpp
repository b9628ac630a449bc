/*
 * Takes typed values from the job archive, checking the remaining bytes before loading. Single
 * fields pass through value and lists through values, and both call require ahead of load. Loading
 * moves the archive position, so callers have to ask for fields in the order they were recorded,
 * or use position and seek to look ahead.
 */
#include "job_reader_p.h"

#include "error_numbers.h"
#include "framework/interfaces/tag_object.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo {

std::uint64_t JobReader::position() { return a_->GetPosition(); }
void JobReader::seek(std::uint64_t position) { a_->Seek(static_cast<long long>(position), 0); }

// A position at or past the end gives 0; the plain subtraction would wrap to a huge count and let
// require pass.
std::uint64_t JobReader::bytesLeft() {
  const std::uint64_t length = a_->GetLength(), at = a_->GetPosition();
  return at < length ? length - at : 0;
}

void JobReader::require(std::uint64_t n) {
  if (n > bytesLeft())
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The recorded colour information job is cut short at byte "
                                                         "%1: %2 more bytes are needed.")
                                              .arg(position())
                                              .arg(n));
}

void JobReader::load(unsigned char& v) { a_->LoadValue(v); }
void JobReader::load(short& v) { a_->LoadValue(v); }
void JobReader::load(unsigned short& v) { a_->LoadValue(v); }
void JobReader::load(int& v) { a_->LoadValue(v); }
void JobReader::load(unsigned int& v) { a_->LoadValue(v); }
void JobReader::load(unsigned long long& v) { a_->LoadValue(v); }
void JobReader::load(float& v) { a_->LoadValue(v); }
void JobReader::load(double& v) { a_->LoadValue(v); }

template <class T>
std::vector<T> JobReader::values(std::uint64_t count) {
  require(count * sizeof(T));  // count < 2^33: no overflow
  std::vector<T> out(static_cast<std::size_t>(count));
  for (T& v : out) load(v);
  return out;
}

// The count is in UTF-16 units, so a character outside the basic plane uses two of them.
QString JobReader::units(unsigned int count) {
  const std::vector<unsigned short> codes = values<unsigned short>(count);
  return QString(reinterpret_cast<const QChar*>(codes.data()), static_cast<qsizetype>(codes.size()));
}

std::uint64_t JobReader::count32() {
  const int count = i32();
  if (count < 0)
    VEYRA_THROW_TEXT(err::BadJobArgument,
                     QStringLiteral("The recorded colour information job holds the count %1.").arg(count));
  return static_cast<std::uint64_t>(count);
}

std::vector<int> JobReader::ints() { return values<int>(count32()); }

std::vector<unsigned short> JobReader::shorts() { return values<unsigned short>(u16()); }

// A count of 3 points reads 6 values, 12 bytes.
std::vector<unsigned short> JobReader::pointTable() { return values<unsigned short>(2 * std::uint64_t(u16())); }

PolygonRecord JobReader::polygon() {
  PolygonRecord p;
  p.roundMode = i32();
  p.resX = f64();
  p.resY = f64();
  const unsigned int n = u32();
  // Both coordinate lists are checked together before either is allocated: 10 points need 80
  // bytes. The count is widened first, since doubling 2^31 in 32 bits would give 0.
  require(2 * std::uint64_t(n) * sizeof(int));
  p.xs = values<int>(n);
  p.ys = values<int>(n);
  return p;
}

std::vector<unsigned char> JobReader::block() { return values<unsigned char>(count32()); }

void JobReader::tag(ITagObject* object) { VEYRA_CHECK(object->LoadTagObj_COM_NonThreadSafe(a_), object); }

}  // namespace veyra::colorinfo
