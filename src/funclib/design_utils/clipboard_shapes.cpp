#include "funclib/design_utils/clipboard_shapes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/time_registration.h"
#include "framework/tail_number.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/error_numbers.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"

namespace {

ComPtr<IMemorySettings> memorySettings() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  VEYRA_REQUIRE_IN(settings.Get());
  ComPtr<IMemorySettings> memory;
  VEYRA_CHECK(queryInterface(settings.Get(), memory.ReleaseAndGetAddressOf()), settings.Get());
  VEYRA_REQUIRE_IN(memory.Get());
  return memory;
}

// Deletes the oldest shape files so that one more fits; a file in use still counts.
void makeRoom(const QString& dir, unsigned int kept) {
  QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.ziz")}, QDir::Files | QDir::Hidden | QDir::System);
  if (files.size() < static_cast<qsizetype>(kept)) return;
  std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified().toMSecsSinceEpoch() < b.lastModified().toMSecsSinceEpoch();
  });
  const qsizetype surplus = std::min<qsizetype>(files.size() - static_cast<qsizetype>(kept) + 1, files.size());
  for (qsizetype i = 0; i < surplus; ++i) {
    const QString path = files[i].filePath();
    if (!CFileArchiver::FileInUse(path)) CFileArchiver::DeleteFileW(path);
  }
}

void giveNewProjectIdentification(IPattern* shape) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(shape->GetRawData(raw.ReleaseAndGetAddressOf()), shape);
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  if (!registration) return;
  VEYRA_REQUIRE_IN(raw.Get());
  // The registration takes a fresh identification and may hand back another one.
  const QByteArray text = QUuid::createUuid().toString(QUuid::WithBraces).toLatin1();
  GUID id = GUID::tryParse(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))).value_or(GUID{});
  VEYRA_CHECK(registration->RegisterProjectIdentification(&id), registration.Get());
  VEYRA_CHECK(raw->SetProjectIdentification(id), raw.Get());
}

}  // namespace

QString GetClipboardShapeName(IPattern* u_pSource, IPattern* u_pShape) {
  VEYRA_REQUIRE_IN(u_pSource);
  VEYRA_REQUIRE_IN(u_pShape);
  const ComPtr<IMemorySettings> memory = memorySettings();
  QString dir;
  VEYRA_CHECK(memory->GetClipboardFileDir(&dir), memory.Get());
  // File names are appended directly, so the directory ends with its separator.
  if (!dir.endsWith(u'/')) dir += u'/';
  if (QFileInfo(dir).isDir()) {
    unsigned int kept = 0;
    VEYRA_CHECK(memory->GetNrOfShapes(&kept), memory.Get());
    makeRoom(dir, kept);
  } else if (!CFileArchiver::CreatePath(dir) || !QFileInfo(dir).isDir()) {
    VEYRA_THROW(veyra::design_utils::err::WriteFailed);
  }
  QString title;
  VEYRA_CHECK(u_pSource->GetTitle(&title), u_pSource);
  // The title becomes one file name: a separator in it would place the shape elsewhere.
  title.replace(u'/', u'_').replace(u'\\', u'_');
  QString name = dir + title + QStringLiteral("_copy1");
  while (CFileArchiver::FileExists(name + QStringLiteral(".ziz"))) name = IncrementTailNumber(name);
  name += QStringLiteral(".ziz");
  VEYRA_CHECK(u_pShape->SetName(name), u_pShape);
  giveNewProjectIdentification(u_pShape);
  return name;
}
