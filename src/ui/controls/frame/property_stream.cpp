/*
 * Writes and reads a control's extent and properties as a sequence of values without tags. Both
 * constructors set the byte order and handle the extent first, so later reads must follow the
 * order and types of the writes. The reader checks the stream after each value and throws; the
 * writer leaves failure to ok().
 */
#include "property_stream.h"

#include "framework/veyra_exception.h"

namespace veyra::controls {

namespace {

void checkRead(const QDataStream& in) {
  if (in.status() != QDataStream::Ok)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The control's saved properties end early."));
}

template <class T>
T read(QDataStream& in) {
  T v{};
  in >> v;
  checkRead(in);
  return v;
}

qint32 readInt(QDataStream& in) { return read<qint32>(in); }

}  // namespace

PropertyWriter::PropertyWriter(QDataStream& out, QSize extent) : out_(out) {
  out_.setByteOrder(QDataStream::LittleEndian);
  out_ << qint32(extent.width()) << qint32(extent.height());
}

PropertyWriter& PropertyWriter::operator<<(int value) {
  out_ << qint32(value);
  return *this;
}

PropertyWriter& PropertyWriter::operator<<(double value) {
  out_ << value;
  return *this;
}

PropertyWriter& PropertyWriter::operator<<(const QString& value) {
  out_ << value;
  return *this;
}

bool PropertyWriter::ok() const { return out_.status() == QDataStream::Ok; }

PropertyReader::PropertyReader(QDataStream& in) : in_(in) {
  in_.setByteOrder(QDataStream::LittleEndian);
  const int cx = readInt(in_);
  // The width is read in a statement of its own, since C++ does not fix the order in which
  // arguments are evaluated.
  extent_ = QSize(cx, readInt(in_));
}

int PropertyReader::next() { return readInt(in_); }

double PropertyReader::nextDouble() { return read<double>(in_); }

QString PropertyReader::nextString() { return read<QString>(in_); }

}  // namespace veyra::controls
