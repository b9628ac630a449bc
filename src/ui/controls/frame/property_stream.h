#pragma once
// The saved set-up of a control, for hosts that keep one: little-endian, the control's extent
// as two int32, then its properties in the control's fixed order (an int32 each, a double as
// 8 bytes, a text as Qt's string form), written from
// the getters and loaded through the setters (so a setter's effects apply in that order).
#include <QByteArray>
#include <QDataStream>
#include <QSize>

namespace veyra::controls {

class PropertyWriter {
 public:
  PropertyWriter(QDataStream& out, QSize extent);
  PropertyWriter& operator<<(int value);
  PropertyWriter& operator<<(double value);
  PropertyWriter& operator<<(const QString& value);
  // False when the stream refused a write.
  bool ok() const;

 private:
  QDataStream& out_;
};

class PropertyReader {
 public:
  // Throws (error 3, naming the cause) when the stream ends before the extent.
  explicit PropertyReader(QDataStream& in);
  QSize extent() const { return extent_; }
  // The next property; throws when the stream ends before it.
  int next();
  double nextDouble();
  QString nextString();

 private:
  QDataStream& in_;
  QSize extent_;
};

}  // namespace veyra::controls
