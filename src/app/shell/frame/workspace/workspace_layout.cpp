/*
 * Loads and saves the frame's layout as separate values under the one registry key
 * kWorkspaceStateKey of the current user. Lists and the placement are comma-separated text, the
 * frame state is binary and the language pair is one DWORD. A missing value or one of another type
 * loads as empty, none or false without a log entry. In the lists a bad entry is logged and
 * skipped while the others stay; the placement is taken whole or not at all.
 */
#include "workspace_layout.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "platform/log_hook.h"
#include "platform/registry.h"
#include "workspace_state.h"

namespace veyra::shell {
namespace {

const QString kUserToolbars = QStringLiteral("User Toolbars");
const QString kCommandImages = QStringLiteral("Command Images");
const QString kFrameState = QStringLiteral("Frame State");
const QString kFramePlacement = QStringLiteral("Frame Placement");
const QString kLanguage = QStringLiteral("Layout Language");

QString key() { return QString::fromLatin1(kWorkspaceStateKey); }

// Gives an empty string both for a missing value and for one that is not text, so callers need no
// error path: splitting it with SkipEmptyParts yields no entries.
QString stored(const QString& name) {
  const auto v = Registry::currentUser().value(key(), name);
  return v && v->isString() ? v->toString() : QString();
}

void dropped(const QString& what, const QString& part) {
  VEYRA_LOG(LogLevel::Warning,
            QStringLiteral("Warning: The stored %1 \"%2\" cannot be used; it is left out !").arg(what, part));
}

}  // namespace

std::vector<int> loadUserToolbarIds() {
  std::vector<int> ids;
  for (const QString& part : stored(kUserToolbars).split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    // The upper bound is exclusive: 58800 + 10 = 58810 is already refused. The stored text "58800,
    // 58803,58800,58810" therefore loads as 58800 and 58803, the repeated id and 58810 being
    // logged.
    const bool inRange = ok && id >= kFirstUserToolbarId && id < kFirstUserToolbarId + kMaxUserToolbars;
    if (!inRange || std::ranges::find(ids, id) != ids.end()) {
      dropped(QStringLiteral("user toolbar"), part);
      continue;
    }
    if (int(ids.size()) == kMaxUserToolbars) {
      dropped(QStringLiteral("user toolbar beyond the tenth"), part);
      continue;
    }
    ids.push_back(id);
  }
  return ids;
}

void saveUserToolbarIds(const std::vector<int>& ids) {
  QStringList parts;
  for (int id : ids) parts << QString::number(id);
  Registry::currentUser().setString(key(), kUserToolbars, parts.join(u','));
}

std::map<int, int> loadCommandImages(int imageCount) {
  std::map<int, int> images;
  for (const QString& part : stored(kCommandImages).split(u',', Qt::SkipEmptyParts)) {
    const QStringList pair = part.split(u':');
    bool okCommand = false, okImage = false;
    // value() gives an empty string for an absent part, which fails toInt(), so "12" without a
    // colon is refused without reading past the list.
    const int command = pair.value(0).toInt(&okCommand);
    const int image = pair.value(1).toInt(&okImage);
    // An image index has to lie below imageCount: with 5 images "12:4" is kept and "12:5" dropped.
    // With no images every pair goes.
    if (pair.size() != 2 || !okCommand || !okImage || command <= 0 || image < 0 || image >= imageCount) {
      dropped(QStringLiteral("button image"), part);
      continue;
    }
    // A later pair for the same command replaces the earlier one: "12:1,12:3" gives image 3.
    images[command] = image;
  }
  return images;
}

void saveCommandImages(const std::map<int, int>& images) {
  QStringList parts;
  for (const auto& [command, image] : images) parts << QStringLiteral("%1:%2").arg(command).arg(image);
  Registry::currentUser().setString(key(), kCommandImages, parts.join(u','));
}

QByteArray loadFrameState() {
  const auto v = Registry::currentUser().value(key(), kFrameState);
  return v && v->isBinary() ? v->toBinary() : QByteArray();
}

void saveFrameState(const QByteArray& state) { Registry::currentUser().setBinary(key(), kFrameState, state); }

// "left,top,width,height,maximised" (1 or 0); a value of other parts or an empty size is
// dropped.
std::optional<FramePlacement> loadFramePlacement() {
  const QString text = stored(kFramePlacement);
  if (text.isEmpty()) return std::nullopt;
  // Empty parts are kept here, unlike in the lists, so "100,,1280,720,1" fails on its second
  // number instead of shifting the others.
  const QStringList parts = text.split(u',');
  std::array<int, 5> n{};
  bool ok = parts.size() == int(n.size());
  // ok starts as the count check and ends the loop at the first bad number, so parts is never
  // indexed past its end.
  for (std::size_t i = 0; ok && i < n.size(); ++i) n[i] = parts[qsizetype(i)].trimmed().toInt(&ok);
  // Left and top may be negative, as on a screen left of the primary one; only the size and the
  // flag are checked.
  if (!ok || n[2] <= 0 || n[3] <= 0 || (n[4] != 0 && n[4] != 1)) {
    dropped(QStringLiteral("main window placement"), text);
    return std::nullopt;
  }
  return FramePlacement{QRect(n[0], n[1], n[2], n[3]), n[4] == 1};
}

void saveFramePlacement(const FramePlacement& p) {
  Registry::currentUser().setString(key(), kFramePlacement,
                                    QStringLiteral("%1,%2,%3,%4,%5")
                                        .arg(p.normal.left())
                                        .arg(p.normal.top())
                                        .arg(p.normal.width())
                                        .arg(p.normal.height())
                                        .arg(p.maximised ? 1 : 0));
}

void forgetFramePlacement() { Registry::currentUser().deleteValue(key(), kFramePlacement); }

// Leaves both outputs untouched when it returns false.
bool loadLayoutLanguage(unsigned short& language, unsigned short& subLanguage) {
  const auto v = Registry::currentUser().value(key(), kLanguage);
  if (!v || !v->isDword()) return false;
  // The language is in the high 16 bits and the sub-language in the low ones: 0x00070001 gives 7
  // and 1.
  language = static_cast<unsigned short>(v->toDword() >> 16);
  subLanguage = static_cast<unsigned short>(v->toDword() & 0xFFFF);
  return true;
}

void saveLayoutLanguage(unsigned short language, unsigned short subLanguage) {
  // The cast comes before the shift because an unsigned short would be promoted to a signed int,
  // which a language of 0x8000 or more would overflow.
  Registry::currentUser().setDword(key(), kLanguage, DWORD(language) << 16 | subLanguage);
}

}  // namespace veyra::shell
