#pragma once
// A full design for tests, fuzzing and benchmarks: several packages, screens of every pixel
// type, masks, a picture, colorways, comments, an embedded profile and vector objects, with
// a comparable snapshot of everything it holds.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "testsupport/error_record.h"

namespace veyra::test {

// What a design process needs before it makes or opens a design: the observer service, the
// display on colord's sRGB profile and the test vector object class; no colour books.
void prepareDesignProcess();

struct DesignSpec {
  unsigned int width = 48;
  unsigned int height = 32;
  // Only the first package with its background and one 8-bit screen, nothing else.
  bool minimal = false;
  // Varies the pixels and the comments, so two versions of one design differ everywhere.
  unsigned int version = 1;
};

class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The test vector objects alive in the process: a design that is ended leaves none of its own.
unsigned int liveTestVectorObjects();

// A new design named path, not yet saved. Throws DesignError naming the failed step.
ComPtr<IPattern> buildDesign(const QString& path, const DesignSpec& spec);

// Writes the design's lines again with the pixels of another version, and its comments.
void restampDesign(IPattern* design, unsigned int version);

// The comments' design text of a version, by which a test tells versions apart.
QString versionMarker(unsigned int version);
// The comments' design text of a design; empty without comments.
QString designText(IPattern* design);

// Every part's record as it would be saved and every pixel of every model, by name. Parts
// are written into scratchFile (which is overwritten) to take their records.
using DesignSnapshot = QMap<QString, QByteArray>;
DesignSnapshot snapshotDesign(IPattern* design, const QString& scratchFile);
// Only the packages, models and pixels.
DesignSnapshot snapshotPixels(IPattern* design);

void writeSnapshot(const QString& path, const DesignSnapshot& snapshot);
DesignSnapshot readSnapshot(const QString& path);
// The names of the entries that differ or are missing on one side.
QStringList snapshotDifferences(const DesignSnapshot& expected, const DesignSnapshot& actual);

// One record of a design file as the tag reader finds it.
struct DesignRecord {
  short mainID = 0, subID = 0, version = 0;
  std::uint64_t offset = 0, end = 0;
};
// The record chain of a design file from its first record on; stops at the first record
// that does not fit into the file.
std::vector<DesignRecord> designRecords(const QString& path);

}  // namespace veyra::test
