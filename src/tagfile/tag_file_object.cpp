/*
 * Writes, reads and finds records in a binary archive, each a head of main id, sub id, version and
 * payload length followed by the payload. The head is handled here, the payload by SaveAsTagObj,
 * LoadAsTagObj and their variants. main_, sub_ and version_ serve both as the record asked for and
 * as the head read last, so methods that compare must copy them before LoadTag overwrites them. A
 * flag in main_ selects a 32-bit or 64-bit length; loading an object sets it once the stored head
 * is no longer needed.
 */
#include "tag_file_object.h"

#include <algorithm>
#include <limits>

#include "archiver_errors_p.h"
#include "bin_archiver.h"
#include "framework/catching.h"
#include "tag_3_00_table.h"

namespace err = veyra::tagfile::err;

namespace {

// The 3.00 form stores records of the first id under the second, which is why CheckedLoad accepts
// the second in its place.
constexpr short kColorwayHeaderMain = 17089;
constexpr short kRawDataMain = 16984;

// The same failure under another error number.
[[noreturn]] void rethrowAs(const CVeyraException& e, int number, const QString& text) {
  // Works on a copy of the error record, so its remaining fields reach the caller unchanged.
  _QVComError r = e.record();
  r.inErrNumber = number;
  r.bstrLangIndependant = text;
  throw CVeyraException(r);
}

// A record as its readers name it: its main id without the length flag, and its sub id.
QString recordName(short main, short sub) {
  return QStringLiteral("%1/%2").arg(main & ~CTagFileObject::kLength64Flag).arg(sub);
}

// The search's end of the file as the record not found (version -1) or found only in other
// versions, with the file's size; an empty file says so. A chain the search could not follow
// says where it broke: a record claiming more than the file, or the file ending inside the
// head of the record at `head` or before it.
[[noreturn]] void rethrowNotFound(const CVeyraException& e, CBinFileArchiver* a, const QString& record, short version,
                                  std::uint64_t head) {
  const std::uint64_t fileLength = a->GetLength();
  if (fileLength == 0) rethrowAs(e, err::TagNotFound, QStringLiteral("%1: The file is empty.").arg(a->GetFileName()));
  // Stays empty when head equals the file length: the chain then ran exactly to the end and the
  // record is simply not in it.
  QString broken;
  // Recognises the message of SkipTag by its opening words, so the two texts have to be changed
  // together.
  if (e.text().startsWith(QLatin1String("the record ")))
    broken = QStringLiteral("; ") + e.text();
  else if (head < fileLength)
    broken = QStringLiteral("; the file ends inside the head of the record at offset %1").arg(head);
  else if (head > fileLength)
    broken = QStringLiteral("; the file ends before offset %1, where its first record begins").arg(head);
  rethrowAs(e, version >= 0 ? err::TagOtherVersion : err::TagNotFound,
            QStringLiteral("%1: the record %2%3 is not in the file of %4 bytes%5")
                .arg(a->GetFileName(), record, version >= 0 ? QStringLiteral(" of version %1").arg(version) : QString())
                .arg(fileLength)
                .arg(broken));
}

}  // namespace

void CTagFileObject::UpdateMainID(short use64BitLength) {
  main_ = static_cast<short>(use64BitLength ? (main_ | kLength64Flag) : (main_ & ~kLength64Flag));
}

void CTagFileObject::SetVersion(short v) {
  // -1 is allowed because LookFor takes it as "any version".
  if (v < -1) VEYRA_THROW(err::InvalidTagVersion);
  version_ = v;
}

void CTagFileObject::SaveTag(CBinFileArchiver* a) {
  VEYRA_REQUIRE_IN(a);
  const std::uint64_t length = GetSavedBytes();
  const bool wide = main_ & kLength64Flag;
  // Tested before the first field is written, so a refused record leaves no partial head in the
  // archive.
  if (!wide && length > 0xFFFFFFFFull)
    VEYRA_THROW_TEXT(err::WriteFailed, QStringLiteral("payload of %1 bytes does not fit a 32-bit length").arg(length));
  a->SaveValue(main_);
  a->SaveValue(sub_);
  a->SaveValue(version_);
  if (wide)
    a->SaveValue(static_cast<unsigned long long>(length_));
  else
    a->SaveValue(static_cast<std::uint32_t>(length_));
}

bool CTagFileObject::SaveTag_3_00(CBinFileArchiver* a) {
  VEYRA_REQUIRE_IN(a);
  short main300 = 0, version300 = 0;
  // Returning false, here or for an empty payload, means that nothing was written, and SaveTagObj
  // then leaves out the payload as well.
  if (!veyra::tagfile::Lookup3_00Form(main_, sub_, &main300, &version300)) return false;
  const std::uint64_t length = GetSavedBytes_3_00();
  if (length == 0) return false;
  a->SaveValue(main300);
  a->SaveValue(sub_);
  a->SaveValue(version300);
  // Always a 64-bit length, without regard to the flag in main_ that SaveTag follows.
  a->SaveValue(static_cast<unsigned long long>(length));
  return true;
}

void CTagFileObject::checkWritten(CBinFileArchiver* a, std::uint64_t payloadStart, std::uint64_t announced) {
  // Needs the archive to stand right behind the payload. A wrong length in the head would send
  // every later SkipTag to the wrong place.
  const std::uint64_t written = a->GetPosition() - payloadStart;
  if (written != announced)
    VEYRA_THROW_TEXT(
        err::WriteFailed,
        QStringLiteral("tag %1/%2: %3 bytes announced, %4 written").arg(main_).arg(sub_).arg(announced).arg(written));
}

void CTagFileObject::SaveTagObj(CBinFileArchiver* a, _EVersionToSave version) {
  VEYRA_REQUIRE_IN(a);
  if (version == VersionToSave_3_00) {
    // An object without a 3.00 form is passed over silently, not reported as an error.
    if (!SaveTag_3_00(a)) return;
    const std::uint64_t announced = GetSavedBytes_3_00();
    const std::uint64_t start = a->GetPosition();
    SaveAsTagObj_3_00(a);
    checkWritten(a, start, announced);
    return;
  }
  SaveTag(a);
  // Taken after the head, so that only payload bytes are compared with the announced length.
  const std::uint64_t start = a->GetPosition();
  SaveAsTagObj(a);
  checkWritten(a, start, length_);
}

void CTagFileObject::SaveTagObjAt(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave version) {
  VEYRA_REQUIRE_IN(a);
  veyra::tolerating(err::EndOfFile, [&] {  // beyond the end: the archive is at its end, append
    a->Seek(static_cast<std::int64_t>(position), 0, false);
  });
  SaveTagObj(a, version);
}

void CTagFileObject::LoadTag(CBinFileArchiver* a) {
  a->LoadValue(main_);
  a->LoadValue(sub_);
  a->LoadValue(version_);
  // The id just read decides how wide the length field is, so main_ must be loaded before it.
  if (main_ & kLength64Flag) {
    unsigned long long length = 0;  // 8 bytes; std::uint64_t is long, a 4-byte field
    a->LoadValue(length);
    length_ = length;
  } else {
    std::uint32_t length = 0;
    a->LoadValue(length);
    length_ = length;
  }
}

QString CTagFileObject::RecordName(short mainID, short subID) { return recordName(mainID, subID); }

void CTagFileObject::checkPayloadFits(CBinFileArchiver* a, std::uint64_t payloadStart) {
  const std::uint64_t fileLength = a->GetLength();
  // With 100 bytes in the file and a payload at 90, a length of 20 exceeds the 10 left and is
  // refused. Subtracting avoids the sum, which a huge stored length could wrap.
  if (payloadStart > fileLength || length_ > fileLength - payloadStart)
    VEYRA_THROW_TEXT(err::TagBeyondFile, QStringLiteral("%1: the record %2 at offset %3 claims %4 bytes from %5, "
                                                        "but the file holds %6 bytes")
                                             .arg(a->GetFileName(), recordName(main_, sub_))
                                             .arg(payloadStart - std::min<std::uint64_t>(payloadStart, GetTagLength()))
                                             .arg(length_)
                                             .arg(payloadStart)
                                             .arg(fileLength));
}

void CTagFileObject::SkipTag(CBinFileArchiver* a, std::uint64_t fileLength, std::uint64_t payloadStart) {
  // A length reaching past the end ends the chain; it can never move the search back.
  if (payloadStart > fileLength || length_ > fileLength - payloadStart) {
    a->Seek(0, 2, false);
    // EndOfFile, unlike the TagBeyondFile of checkPayloadFits, is what LookFor turns into "not
    // found".
    VEYRA_THROW_TEXT(err::EndOfFile, QStringLiteral("the record %1 at offset %2 claims %3 bytes past the end")
                                         .arg(recordName(main_, sub_))
                                         .arg(payloadStart - std::min<std::uint64_t>(payloadStart, GetTagLength()))
                                         .arg(length_));
  }
  // Relative to the current position, so the archive must still stand at the payload's start.
  a->Seek(static_cast<std::int64_t>(length_), 1, false);
}

void CTagFileObject::loadAt(CBinFileArchiver* a, bool fast) {
  VEYRA_REQUIRE_IN(a);
  LoadTag(a);
  // Refused before any payload is read, since its layout is unknown to this code.
  if (version_ >= 1000) VEYRA_THROW(err::TagVersionTooNew);
  const std::uint64_t start = a->GetPosition();
  checkPayloadFits(a, start);
  if (fast)
    FastLoadAsTagObj(a);
  else
    LoadAsTagObj(a);
  // From here on the object counts as having a 64-bit length, so saving it again writes the wide
  // head.
  main_ |= kLength64Flag;
  // Goes to the end of the stored payload however much of it the loader consumed.
  a->Seek(static_cast<std::int64_t>(start + length_), 0, false);
}

void CTagFileObject::LoadTagObj(CBinFileArchiver* a) { loadAt(a, false); }
void CTagFileObject::FastLoadTagObj(CBinFileArchiver* a) { loadAt(a, true); }

void CTagFileObject::CheckedLoad(CBinFileArchiver* a) {
  const short expectedMain = main_;
  const short expectedSub = sub_;
  const std::uint64_t at = a->GetPosition();
  LoadTag(a);
  const bool mainOk = main_ == expectedMain || (expectedMain == kColorwayHeaderMain && main_ == kRawDataMain);
  // A stored sub id of -1 is accepted for any expected one; the main id must match or be the pair
  // allowed above.
  if (!mainOk || (sub_ != expectedSub && sub_ != -1))
    VEYRA_THROW_TEXT(err::OtherTagAtPosition, QStringLiteral("%1: the record %2 was expected at offset %3, %4 is there")
                                                  .arg(a->GetFileName(), recordName(expectedMain, expectedSub))
                                                  .arg(at)
                                                  .arg(recordName(main_, sub_)));
  checkPayloadFits(a, a->GetPosition());
}

void CTagFileObject::LoadTagObjFrom(CBinFileArchiver* a, std::uint64_t position) {
  VEYRA_REQUIRE_IN(a);
  a->Seek(static_cast<std::int64_t>(position), 0, false);
  CheckedLoad(a);
  if (version_ >= 1000) VEYRA_THROW(err::TagVersionTooNew);
  // The head's size follows from the flag in main_; measured after the flag is set, the head of a
  // record with a 32-bit length would come out too long.
  const std::uint64_t storedHeader = GetTagLength();  // before the flag is set below
  LoadAsTagObj(a);
  main_ |= kLength64Flag;
  a->Seek(static_cast<std::int64_t>(position + storedHeader + length_), 0, true);
}

void CTagFileObject::LookFor(CBinFileArchiver* a, unsigned char positionBeforeTag) {
  VEYRA_REQUIRE_IN(a);
  // The members are the query, and LoadTag overwrites them with each head it reads.
  const short qMain = main_, qSub = sub_, qVersion = version_;
  bool seen = false;
  std::uint64_t head = std::numeric_limits<std::uint64_t>::max();  // of the record read last
  try {
    head = a->GetOffsetToFirstTag();
    a->Seek(static_cast<std::int64_t>(head), 0, false);
    const std::uint64_t fileLength = a->GetLength();
    for (;;) {
      // Noted before the head is read, so that an end of file inside it can be reported with its
      // offset.
      head = a->GetPosition();
      LoadTag(a);
      const std::uint64_t payload = a->GetPosition();
      // Compares the whole main_, length flag included, so the query must carry the flag the way
      // the stored record does. A sub id of -1 matches any.
      if (main_ == qMain && (qSub == -1 || sub_ == qSub)) {
        // Remembers a match in the ids alone. When version 5 is asked for and only version 3
        // exists, the search runs to the end and reports another version instead of a missing
        // record.
        seen = true;
        if (qVersion == -1 || version_ == qVersion) {
          checkPayloadFits(a, payload);
          // Steps back over the head while main_ still holds the flag as stored; otherwise the
          // archive is left at the payload.
          if (positionBeforeTag) a->Seek(-static_cast<std::int64_t>(GetTagLength()), 1, false);
          return;
        }
      }
      SkipTag(a, fileLength, payload);
    }
  } catch (const CVeyraException& e) {
    // Puts the query back, since the members hold the head of some other record by now.
    main_ = qMain;
    sub_ = qSub;
    version_ = qVersion;
    if (e.errNumber() == err::EndOfFile) rethrowNotFound(e, a, recordName(qMain, qSub), seen ? qVersion : -1, head);
    throw;
  }
}

void CTagFileObject::LookForAndLoad(CBinFileArchiver* a, short mainID, short subID, short version) {
  const short oldMain = main_, oldSub = sub_, oldVersion = version_;
  main_ = mainID;
  sub_ = subID;
  version_ = version;
  try {
    // The 0 leaves the archive at the payload, where LoadAsTagObj below has to start.
    LookFor(a, 0);
  } catch (const CVeyraException&) {
    // LookFor has restored only the ids searched for; this brings back those the object had before
    // the call.
    main_ = oldMain;
    sub_ = oldSub;
    version_ = oldVersion;
    throw;
  }
  LoadAsTagObj(a);
  main_ |= kLength64Flag;
}

void CTagFileObject::SaveBSTR(CBinFileArchiver* a, QString text, unsigned n, bool* failed) {
  VEYRA_REQUIRE_IN(a);
  if (!veyra::tolerating(CVeyraException::NotConvertibleTo8Bit, [&] { a->SaveBSTRAsCharStr(text, n); })) {
    // Only ever set to true, never cleared, so one flag can gather the outcome of several calls if
    // the caller clears it first.
    if (failed) *failed = true;
  }
}

void CTagFileObject::LoadBSTR(CBinFileArchiver* a, QString* text, unsigned n, bool* failed) {
  VEYRA_REQUIRE_IN(a);
  VEYRA_REQUIRE_OUT(text);
  // A field of no characters gives a null text and reads nothing from the archive.
  if (n == 0) {
    *text = QString();
    return;
  }
  // Only a failed conversion is tolerated and reported through the flag; other errors still reach
  // the caller.
  if (!veyra::tolerating(CVeyraException::NotConvertibleTo8Bit, [&] { a->LoadCharStrAsBSTR(text, n); })) {
    if (failed) *failed = true;
  }
}
