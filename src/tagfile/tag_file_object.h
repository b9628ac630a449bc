#pragma once
// One tag record of a design file: main id, sub id, version and payload length, followed
// by the payload the derived object writes itself.
//
// Stored lengths are never trusted: a record whose payload would reach past the end of
// the file fails (4135) before the object reads it, a search only ever moves forward,
// and a save fails (4163) when the payload written differs from the length announced.
#include <QString>
#include <cstdint>

#include "framework/interfaces/tag_object.h"

class CBinFileArchiver;
class CXMLFileArchiver;

class CTagFileObject {
 public:
  static constexpr short kLength64Flag = 0x4000;

  CTagFileObject() = default;
  CTagFileObject(short mainID, short subID, short version) : main_(mainID), sub_(subID), version_(version) {}
  CTagFileObject(const CTagFileObject&) = default;
  CTagFileObject& operator=(const CTagFileObject&) = default;
  virtual ~CTagFileObject() = default;

  virtual std::uint64_t GetDeepSavedBytes() { return GetSavedBytes(); }
  virtual std::uint64_t GetDeepSavedBytes_3_00() { return GetSavedBytes_3_00(); }
  // Non-zero sets the 64-bit-length bit of the main id, zero clears it.
  virtual void UpdateMainID(short use64BitLength);
  virtual void SaveAsTagObj(CBinFileArchiver* a) = 0;
  virtual void LoadAsTagObj(CBinFileArchiver* a) = 0;
  virtual void SaveAsTagObj_3_00(CBinFileArchiver*) {}
  virtual void FastLoadAsTagObj(CBinFileArchiver*) {}
  virtual void ExtractAsTagXML(CXMLFileArchiver*, unsigned short, _XMLTagID*) {}
  // Stores the payload length of the current form in the object's length and returns it.
  virtual std::uint64_t GetSavedBytes() = 0;
  // 0: the object has no 3.00 form.
  virtual std::uint64_t GetSavedBytes_3_00() { return 0; }

  void SetMainID(short v) { main_ = v; }
  void SetSubID(short v) { sub_ = v; }
  // -1 (any) or 0 and more; other negative versions are error 4130.
  void SetVersion(short v);
  void SetLength(std::uint64_t v) { length_ = v; }
  short GetMainID() const { return main_; }
  short GetSubID() const { return sub_; }
  short GetVersion() const { return version_; }
  std::uint64_t GetLength() const { return length_; }
  // 14 with the 64-bit length, 10 without.
  unsigned GetTagLength() const { return (main_ & kLength64Flag) ? 14u : 10u; }
  // A record as refusals name it: "main/sub", the main id without the length flag.
  static QString RecordName(short mainID, short subID);

  void SaveTag(CBinFileArchiver* a);
  bool SaveTag_3_00(CBinFileArchiver* a);
  void SaveTagObj(CBinFileArchiver* a, _EVersionToSave version);
  void SaveTagObjAt(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave version);
  void LoadTagObj(CBinFileArchiver* a);
  void FastLoadTagObj(CBinFileArchiver* a);
  void LoadTagObjFrom(CBinFileArchiver* a, std::uint64_t position);
  void LookFor(CBinFileArchiver* a, unsigned char positionBeforeTag);
  void LookForAndLoad(CBinFileArchiver* a, short mainID, short subID, short version);

 protected:
  // 8-bit text fields of payloads; a text without an 8-bit form sets *failed (never
  // clears it) instead of throwing.
  void SaveBSTR(CBinFileArchiver* a, QString text, unsigned n, bool* failed);
  void LoadBSTR(CBinFileArchiver* a, QString* text, unsigned n, bool* failed);

 private:
  void LoadTag(CBinFileArchiver* a);
  void SkipTag(CBinFileArchiver* a, std::uint64_t fileLength, std::uint64_t payloadStart);
  void CheckedLoad(CBinFileArchiver* a);
  void loadAt(CBinFileArchiver* a, bool fast);
  void checkPayloadFits(CBinFileArchiver* a, std::uint64_t payloadStart);
  void checkWritten(CBinFileArchiver* a, std::uint64_t payloadStart, std::uint64_t announced);

  short main_ = -1;
  short sub_ = 0;
  short version_ = 100;
  std::uint64_t length_ = 0;
};
