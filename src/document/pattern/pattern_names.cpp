// The design file's name, its title and the names of its two companions.
#include "pattern_p.h"

#include <QFileInfo>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/tail_number.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/error_numbers.h"
#include "tagfile/file_archiver.h"

namespace veyra::pattern {

namespace {

// The result is a null string when the registry yields no settings or these offer no memory
// settings.
QString scratchDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  ComPtr<IMemorySettings> memory;
  if (settings) queryInterface(settings.Get(), &memory);
  QString dir;
  if (memory) VEYRA_CHECK(memory->GetScratchDir(&dir), memory.Get());
  return dir;
}

// The folder and the file name are joined as they are, so the scratch folder must end in a
// separator. With "T:\" as that folder, "D:\work\rose.ziz" gives "T:\rose"; while
// "T:\rose.ziz.tmp" exists, the tail number is raised and the test repeated.
QString uniqueScratchBase(const QString& name) {
  const int cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
  QString base = scratchDir() + name.mid(cut + 1);
  base.chop(4);  // the ".ziz"
  while (CFileArchiver::FileExists(base + QStringLiteral(".ziz.tmp"))) base = IncrementTailNumber(base);
  return base;
}

}  // namespace

QString scratchDirectory() { return scratchDir(); }

HRESULT CPattern::SetName(const QString& name) {
  VEYRA_COM_TRY
  if (name.isNull()) VEYRA_THROW(veyra::tagfile::err::OpenFailed);
  nameCompanions(name);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Read access puts the companions in the scratch folder under a free name; otherwise they lie
// beside the design, "rose.ziz" giving "rose.ziz.tmp" and "rose.ziz.tag". The choice rests on
// access_ at the time of the call, so code that changes access_ to Read has to call this again.
// The scratch search runs between the two locked sections, so namesLock_ is not held during file
// lookups.
void CPattern::nameCompanions(const QString& name) {
  QString old;
  {
    std::lock_guard g(namesLock_);
    old = name_;
    name_ = name;
  }
  QString tmp, tag;
  if (access_ == PatternAccess_Read) {
    const QString base = uniqueScratchBase(name);
    tmp = base + QStringLiteral(".ziz.tmp");
    tag = base + QStringLiteral(".ziz.tag");
  } else {
    tmp = name + QStringLiteral(".tmp");
    tag = name + QStringLiteral(".tag");
  }
  {
    std::lock_guard g(namesLock_);
    tmpName_ = tmp;
    tagName_ = tag;
  }
  // Names that differ only in case count as the same, and naming the design again for new
  // companions sends no notice.
  if (old.toLower() != name.toLower()) {
    const char flag = modified_;
    inform(ObserverEvent_PatternChanged, &flag, 1);
  }
}

QString CPattern::designName() const {
  std::lock_guard g(namesLock_);
  return name_;
}

HRESULT CPattern::GetName(QString* out) {
  VEYRA_REQUIRE_OUT(out);
  *out = designName();
  return S_OK;
}

HRESULT CPattern::GetTmpFileName(QString* out) {
  VEYRA_REQUIRE_OUT(out);
  std::lock_guard g(namesLock_);
  *out = tmpName_;
  return S_OK;
}

HRESULT CPattern::GetTagFileName(QString* out) {
  VEYRA_REQUIRE_OUT(out);
  std::lock_guard g(namesLock_);
  *out = tagName_;
  return S_OK;
}

HRESULT CPattern::GetImportName(QString* out) {
  VEYRA_REQUIRE_OUT(out);
  std::lock_guard g(namesLock_);
  *out = importName_;
  return S_OK;
}

HRESULT CPattern::SetImportName(const QString& name) {
  std::lock_guard g(namesLock_);
  importName_ = name;
  return S_OK;
}

HRESULT CPattern::GetTitle(QString* out) {
  VEYRA_REQUIRE_OUT(out);
  const QString name = designName();
  // Without a separator both searches give -1, and adding one makes mid start at 0, which keeps
  // the whole name.
  QString title = name.mid(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
  // Only this extension is cut: "rose.ZIZ" becomes "rose", while "rose.tif" stays whole.
  if (title.endsWith(QStringLiteral(".ziz"), Qt::CaseInsensitive)) title.chop(4);
  *out = title;
  return S_OK;
}

}  // namespace veyra::pattern
