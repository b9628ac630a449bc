#include "property_stream.h"

#include "framework/veyra_exception.h"

namespace veyra::controls {

namespace {

qint32 readInt(QDataStream& in) {
  qint32 v = 0;
  in >> v;
  if (in.status() != QDataStream::Ok)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The control's saved properties end early."));
  return v;
}

}  // namespace

PropertyWriter::PropertyWriter(QDataStream& out, QSize extent) : out_(out) {
  out_.setByteOrder(QDataStream::LittleEndian);
  out_ << qint32(extent.width()) << qint32(extent.height());
}

PropertyWriter& PropertyWriter::operator<<(int value) {
  out_ << qint32(value);
  return *this;
}

bool PropertyWriter::ok() const { return out_.status() == QDataStream::Ok; }

PropertyReader::PropertyReader(QDataStream& in) : in_(in) {
  in_.setByteOrder(QDataStream::LittleEndian);
  const int cx = readInt(in_);
  extent_ = QSize(cx, readInt(in_));
}

int PropertyReader::next() { return readInt(in_); }

}  // namespace veyra::controls
