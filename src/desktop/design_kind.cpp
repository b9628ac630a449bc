/*
 * Sorts design files into generations and gives each generation its MIME type. The name is tried
 * first and costs no file access; the file is opened just when the name settles nothing, and then
 * its leading bytes can yield the current generation alone. The functions share no state.
 */
#include "desktop/design_kind.h"

#include <QFile>
#include <QStringList>

namespace veyra::desktop {

namespace {

// The header's first 14 bytes in Intel and in Motorola order.
constexpr char kIntelMagic[] = "II\x88\x13WEFTORANE";
constexpr char kMotorolaMagic[] = "MM\x13\x88WEFTORANE";
// Two order letters, two number bytes and nine name letters make 13; the fourteenth is the
// literal's own terminating zero, which the file must hold too.
constexpr qsizetype kMagicSize = 14;

}  // namespace

DesignKind kindOfName(const QString& path) {
  static const QStringList second{QStringLiteral(".t32"), QStringLiteral(".g08"), QStringLiteral(".d08"),
                                  QStringLiteral(".p08"), QStringLiteral(".p16"), QStringLiteral(".d16")};
  static const QStringList first{QStringLiteral(".grt"), QStringLiteral(".sep"), QStringLiteral(".c08"),
                                 QStringLiteral(".c15"), QStringLiteral(".c24"), QStringLiteral(".pub"),
                                 QStringLiteral(".arv")};
  if (path.size() < 4) return DesignKind::None;
  const QString end = path.right(4).toLower();
  if (end == QLatin1String(".ziz")) return DesignKind::Current;
  if (second.contains(end)) return DesignKind::SecondGeneration;
  if (first.contains(end)) return DesignKind::FirstGeneration;
  return DesignKind::None;
}

DesignKind kindOfFile(const QString& path) {
  const DesignKind byName = kindOfName(path);
  // A known ending wins unchecked: a ".ziz" file counts as Current even if its header is wrong or
  // it doesn't exist.
  if (byName != DesignKind::None) return byName;
  return startsWithDesignHeader(path) ? DesignKind::Current : DesignKind::None;
}

bool startsWithDesignHeader(const QString& path) {
  QFile f(path);
  // A file that can't be opened looks the same to callers as one without the header.
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(kMagicSize);
  // A file shorter than 14 bytes gives a shorter array, which equals neither header.
  return head == QByteArray(kIntelMagic, kMagicSize) || head == QByteArray(kMotorolaMagic, kMagicSize);
}

QString mimeTypeOf(DesignKind kind) {
  switch (kind) {
    case DesignKind::Current: return QStringLiteral("application/x-weftorane-document");
    case DesignKind::SecondGeneration: return QStringLiteral("application/x-tessarow-document");
    case DesignKind::FirstGeneration: return QStringLiteral("application/x-ravelin-document");
    case DesignKind::None: break;
  }
  return {};
}

}  // namespace veyra::desktop
