/*
 * Looks up a module's bitmap and texts by id in the Qt resources. Every text lookup ends in
 * findIn, which reads a table from its start on each call and keeps nothing between calls.
 */
#include "module_resources.h"

#include <QFile>

#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::plugin {
namespace {

QString folder(int moduleNr) { return QStringLiteral(":/veyra/modules/%1/").arg(moduleNr); }

std::optional<QString> findIn(const QString& path, int stringId) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The tab belongs to the key, so that id 12 does not match the line of id 123.
  const QByteArray key = QByteArray::number(stringId) + '\t';
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    if (!line.startsWith(key)) continue;
    line = line.mid(key.size());
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
  }
  return std::nullopt;
}

}  // namespace

QImage loadModuleBitmap(int moduleNr, int bitmapId) {
  QImage image;
  if (!image.load(folder(moduleNr) + QString::number(bitmapId) + QStringLiteral(".png"), "PNG")) return QImage();
  return image;
}

std::optional<QString> loadModuleString(int moduleNr, int stringId, unsigned short language) {
  // An entry with nothing after its tab counts as found and gives an empty text, without a look
  // into the second table.
  if (auto text = findIn(folder(moduleNr) + QStringLiteral("strings_%1.txt").arg(language), stringId)) return text;
  return findIn(folder(moduleNr) + QStringLiteral("strings.txt"), stringId);
}

unsigned short userLanguage() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  unsigned short language = 0, subLanguage = 0;
  // A failed call counts as no language, whatever it may have left in the variable.
  if (settings && FAILED(settings->GetLanguage(&language, &subLanguage))) language = 0;
  return language;
}

std::optional<QString> loadModuleText(int moduleNr, int stringId) {
  return loadModuleString(moduleNr, stringId, userLanguage());
}

int loadModuleTexts(int moduleNr, std::span<const ModuleText> texts, bool zeroIsNone) {
  // Asked once, so that one language applies to the whole list.
  const unsigned short language = userLanguage();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i].out->clear();
    if (zeroIsNone && texts[i].id == 0) continue;
    const std::optional<QString> text = loadModuleString(moduleNr, texts[i].id, language);
    // With zeroIsNone, ids 5, 0 and 9 of which 9 has no text give 2: the skipped zero still counts
    // as a position.
    if (!text) return static_cast<int>(i);
    *texts[i].out = *text;
  }
  return -1;
}

}  // namespace veyra::plugin
