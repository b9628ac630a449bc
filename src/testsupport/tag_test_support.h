/*
 * Gives tag-file tests whole-file byte access and a tag whose payload they choose, so that the
 * bytes on disk can be set and compared exactly. BlobTag announces its payload size through
 * GetSavedBytes and writes the payload in SaveAsTagObj; on loading it sizes the payload from
 * GetLength. Its public fields let a test change what is announced, written or read.
 */
#pragma once
// Small helpers of the tag-file tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/tag_file_object.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"

namespace tagtest {

using veyra::test::errorOf;

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed open ends only this helper; the caller runs on unless it asks HasFatalFailure.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A tag object whose payload is a block of bytes; it reads `readLimit` bytes of it at most.
class BlobTag : public CTagFileObject {
 public:
  BlobTag(short mainID, short subID, short version, QByteArray payload = {})
      : CTagFileObject(mainID, subID, version), payload(std::move(payload)) {}
  void SaveAsTagObj(CBinFileArchiver* a) override {
    a->SaveBuffer(payload.constData(), static_cast<UINT>(payload.size() + extraBytes));
  }
  void LoadAsTagObj(CBinFileArchiver* a) override {
    // With a length of 10 and a readLimit of 4 the payload becomes 4 bytes and 6 stay unread.
    const auto n = static_cast<UINT>(std::min<std::uint64_t>(GetLength(), readLimit));
    payload.resize(n);
    a->LoadBuffer(payload.data(), n);
  }
  std::uint64_t GetSavedBytes() override {
    SetLength(static_cast<std::uint64_t>(payload.size()));
    return GetLength();
  }
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override {
    a->SaveBuffer(payload.constData(), static_cast<UINT>(payload.size()));
  }
  std::uint64_t GetSavedBytes_3_00() override { return form300 ? static_cast<std::uint64_t>(payload.size()) : 0; }

  QByteArray payload;
  std::uint64_t readLimit = UINT32_MAX;
  int extraBytes = 0;  // written beyond the announced length
  bool form300 = true;
};

}  // namespace tagtest
