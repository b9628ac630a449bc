// The raw data's tag record: the current body, the older form, the 3.00 copy and the XML
// extract. A body is read and checked whole before any value is taken over.
#include <algorithm>
#include <cmath>

#include "document/pattern/guid_util_p.h"
#include "document/pattern/raw_data_p.h"
#include "platform/log_hook.h"
#include "tagfile/xml_archiver.h"

namespace veyra::pattern {

namespace {

// Sets the coordinate through zero, so the old size at the new resolution cannot leave
// the pixel field on the way.
void resetCoordinate(ICoordinate* c, double res) {
  // At zero millimetres the coordinate is zero pixels at either resolution. A size of 600 mm
  // carried over to 1000 pixels per mm would pass through 600000 pixels instead. The coordinate
  // stays at zero afterwards, so each caller sets the new size right after this call.
  VEYRA_CHECK(c->SetMM(0.0), c);
  VEYRA_CHECK(c->SetRes(res), c);
}

}  // namespace

// Both savers of the current body call this before currentBody(), so a new identifier is in the
// object and in the body written. An identifier already set is kept, and repeated saves carry the
// same one. When newGuid gives nothing, file_ stays null and the save goes on after the warning.
void CRawData::makeFileIdentificationIfNeeded() {
  if (!file_.isNull()) return;
  if (const auto id = newGuid())
    file_ = *id;
  else
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Creation of file identication failed "));
}

// Takes no lock itself; the callers hold mutex_, which keeps size, resolution and drop from one
// moment.
CurrentBody CRawData::currentBody() {
  CurrentBody b;
  b.widthPixel = pixels(Axis::X);
  b.heightPixel = pixels(Axis::Y);
  b.resX = res(Axis::X);
  b.resY = res(Axis::Y);
  b.dropKind = dropKind_;
  b.drop = drop_;
  b.project = project_;
  b.file = file_;
  b.resFactor = resFactor_;
  b.jobMode = jobMode_;
  b.job = job_;
  return b;
}

// The branch must be the one SaveAsTagObj takes, or the length set here would not match the body
// that follows. The size is worked out from the form or the version alone, so no body is built and
// no identifier is made for it.
std::uint64_t CRawData::GetSavedBytes() {
  const std::lock_guard lock(mutex_);
  const std::uint64_t n =
      (GetMainID() & kLength64Flag) ? currentBodyBytes(backgroundForm(), true) : legacyBodyBytes(GetVersion());
  SetLength(n);
  return n;
}

// Leaves the record's own length alone, as the 3.00 copy is not this record's body. The false has
// to match the one SaveAsTagObj_3_00 passes.
std::uint64_t CRawData::GetSavedBytes_3_00() {
  const std::lock_guard lock(mutex_);
  return currentBodyBytes(backgroundForm(), false);
}

void CRawData::SaveAsTagObj(CBinFileArchiver* a) {
  const std::lock_guard lock(mutex_);
  if (GetMainID() & kLength64Flag) {
    makeFileIdentificationIfNeeded();
    saveCurrentBody(a, currentBody(), backgroundForm(), true);
    return;
  }
  LegacyBody b;
  b.identification = identification_;
  b.shading = shading_;
  b.description = description_;
  // The older form keeps the size in millimetres, where the current body counts pixels; loadLegacy
  // sets it back through SetMM.
  b.widthmm = mm(Axis::X);
  b.heightmm = mm(Axis::Y);
  b.drop = drop_;
  b.resY = res(Axis::Y);
  b.resX = res(Axis::X);
  b.legacy = legacy_;
  saveLegacyBody(a, b, GetVersion());
  // saveLegacyBody reports through the body it was handed, so the flag means something only after
  // the call.
  if (b.textFailed)
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: A text of the raw data has no 8-bit form and was saved empty"));
}

// Writes the current body whatever the main ID says, and leaves version and length as they are. It
// can still change the object, by giving it its first file identifier.
void CRawData::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  const std::lock_guard lock(mutex_);
  makeFileIdentificationIfNeeded();
  saveCurrentBody(a, currentBody(), backgroundForm(), false);
}

// Expects mutex_ to be held and a body that has been read completely. The old drop is noted first,
// because the end of the method compares against it.
void CRawData::applyCurrentBody(const CurrentBody& b) {
  const double oldDrop = drop_;
  const _EDropKind oldKind = dropKind_;
  // The resolution comes before the pixels, since a pixel count gives a length only at a known
  // resolution: 1000 pixels at 10 pixels per mm are 100 mm.
  resetCoordinate(x_.Get(), b.resX);
  VEYRA_CHECK(x_->SetFP(b.widthPixel), x_.Get());
  resetCoordinate(y_.Get(), b.resY);
  VEYRA_CHECK(y_->SetFP(b.heightPixel), y_.Get());
  dropKind_ = static_cast<_EDropKind>(b.dropKind);
  drop_ = b.drop;
  project_ = b.project;
  // A field the body did not hold keeps the value the object has; the other has-flags below work
  // the same way.
  if (b.hasFile) file_ = b.file;
  if (backgroundForm()) {
    if (b.hasResFactor) resFactor_ = b.resFactor;
    SetVersion(backgroundVersion_);
  } else {
    // The job's third and fourth values start from the repeat size, so x_ and y_ must be set by
    // now. A body without a job mode ends with these.
    job_[2] = mm(Axis::X);
    job_[3] = mm(Axis::Y);
    if (b.hasJobMode) {
      // A stored mode of None is turned into SingleRepeat and the stored job is passed over; the
      // job then comes from setJobToRepeat. With another mode the stored job replaces all of job_,
      // including the two values set above, unless that mode is SingleRepeat, which again derives
      // it from the repeat.
      jobMode_ = b.jobMode == JobSizeMode_None ? JobSizeMode_SingleRepeat : static_cast<_EJobSizeMode>(b.jobMode);
      if (b.jobMode != JobSizeMode_None) job_ = b.job;
      if (jobMode_ == JobSizeMode_SingleRepeat) setJobToRepeat();
    }
    SetVersion(kRecordVersion);
  }
  // Runs last, so the containers and observers meet the new size and drop together. A record
  // loaded with an unchanged drop, or without a pattern, informs nobody.
  if ((drop_ != oldDrop || dropKind_ != oldKind) && pattern_) {
    _ECreationMode mode = CreationMode_None;
    const HRESULT hr = pattern_->GetCreationMode(&mode);
    if (patternCarries(hr)) VEYRA_CHECK(hr, pattern_.Get());
    if (mode != CreationMode_None) {
      // The containers repeat by their own drop pixel, as SetDropmm keeps it (an undo of a
      // drop loads the record back here).
      updateContainersDrop();
      informDropChanged();
    }
  }
}

void CRawData::loadLegacy(CBinFileArchiver* a) {
  const LegacyBody b = loadLegacyBody(a, GetLength(), GetVersion());
  // The older body brings no drop kind, so its drop is checked against the kind the object already
  // has. Pixels are rounded for the check: 100.04 mm at 10 pixels per mm is 1000.4 and counts as
  // 1000. The check stands before the first setter so that a body it refuses changes nothing.
  checkStoredGeometry(b.resX, b.resY, std::round(b.widthmm * b.resX), std::round(b.heightmm * b.resY), dropKind_,
                      b.drop);
  resetCoordinate(x_.Get(), b.resX);
  VEYRA_CHECK(x_->SetMM(b.widthmm), x_.Get());
  resetCoordinate(y_.Get(), b.resY);
  VEYRA_CHECK(y_->SetMM(b.heightmm), y_.Get());
  identification_ = b.identification;
  shading_ = b.shading;
  description_ = b.description;
  drop_ = b.drop;
  if (b.hasLegacy) legacy_ = b.legacy;
  if (b.textFailed)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: A text of the raw data could not be read and is empty"));
}

void CRawData::LoadAsTagObj(CBinFileArchiver* a) {
  const std::lock_guard lock(mutex_);
  if (GetMainID() & kLength64Flag)
    applyCurrentBody(loadCurrentBody(a, GetLength(), GetVersion(), backgroundForm()));
  else
    loadLegacy(a);
}

void CRawData::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  if (!a || !ids) return;
  // The ids are compared under the lock, and main and sub ID must both match one entry. A count of
  // zero matches nothing and writes nothing.
  const std::lock_guard lock(mutex_);
  const short main = GetMainID(), sub = GetSubID();
  if (std::none_of(ids, ids + count, [&](const _XMLTagID& t) { return t.shMainID == main && t.shSubID == sub; }))
    return;
  a->SaveValue(QStringLiteral("<RawData>\n"), "%s");
  a->WriteTag(QStringLiteral("WidthInPixel"), QString::asprintf("%d", pixels(Axis::X)));
  a->WriteTag(QStringLiteral("HeightInPixel"), QString::asprintf("%d", pixels(Axis::Y)));
  // %f gives six decimals, so 12.5 is written as 12.500000 and finer digits are lost in the
  // extract.
  a->WriteTag(QStringLiteral("ResolutionXInPixelPerMm"), QString::asprintf("%f", res(Axis::X)));
  a->WriteTag(QStringLiteral("ResolutionYInPixelPerMm"), QString::asprintf("%f", res(Axis::Y)));
  a->WriteTag(QStringLiteral("DropKind"), QString::asprintf("%d", int(dropKind_)));
  a->WriteTag(QStringLiteral("DropInMm"), QString::asprintf("%f", drop_));
  a->WriteTag(QStringLiteral("ProjectIdentifier"), guidText(project_));
  a->WriteTag(QStringLiteral("FileIdentifier"), guidText(file_));
  a->SaveValue(QStringLiteral("</RawData>\n"), "%s");
}

}  // namespace veyra::pattern
