/*
 * Looks up message texts by kind and number. The current language picks a folder, the cache loads
 * that folder's table for the kind on first use, and a number not found there is tried in the
 * English table before the missing mark is returned. The six global functions at the end only fix
 * the kind.
 */
#include "message_catalog.h"

#include <QFile>
#include <QHash>
#include <atomic>
#include <mutex>

#include "framework/missing_text.h"
#include "language_table_p.h"
#include "message_table_p.h"
#include "platform/log_hook.h"

namespace veyra::textmanager {

namespace {
// Atomic, since lookups read it without a lock; each lookup reads it once, so one text never mixes
// two settings.
std::atomic<unsigned short> g_language{9};

const char* kindFile(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return "errors";
    case MessageKind::Warning: return "warnings";
    case MessageKind::Info: return "infos";
    case MessageKind::Question: return "questions";
    case MessageKind::Confirmation: return "confirmations";
    case MessageKind::Single: return "singles";
  }
  // Reached only by a value outside the enumerators.
  return "singles";
}

// Loaded tables by resource path; a table that is not shipped stays empty.
class TableCache {
 public:
  const QHash<int, QString>& table(const QString& path) {
    // Held during loading as well, so two threads that ask for the same new path do not both read
    // the file.
    std::lock_guard g(lock_);
    auto it = tables_.find(path);
    if (it == tables_.end()) it = tables_.insert(path, load(path));
    return it.value();
  }

 private:
  static QHash<int, QString> load(const QString& path) {
    QFile file(path);
    // The empty table is cached like a loaded one, so a file that cannot be opened is not tried
    // again.
    if (!file.open(QIODevice::ReadOnly)) return {};
    MessageTable parsed = parseMessageTable(file.readAll());
    // Bad lines cost only themselves: they are logged when the table is loaded and the other texts
    // are used.
    for (const QString& problem : parsed.problems)
      VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Message table %1 skipped %2").arg(path, problem));
    return parsed.texts;
  }

  std::mutex lock_;
  QHash<QString, QHash<int, QString>> tables_;  // node-based: references stay valid
};

TableCache& cache() {
  static TableCache c;
  return c;
}

QString tablePath(const char* folder, MessageKind kind) {
  // German errors, for example, come from ":/lexivar/de/errors.txt".
  return QStringLiteral(":/lexivar/%1/%2.txt").arg(QLatin1String(folder), QLatin1String(kindFile(kind)));
}
}  // namespace

// Loaded tables stay in the cache; only the folder chosen by later lookups changes.
void setCatalogLanguage(unsigned short primaryLanguage) { g_language.store(primaryLanguage); }
unsigned short catalogLanguage() { return g_language.load(); }

QString messageText(MessageKind kind, int n) {
  const std::optional<LanguageRow> row = languageRow(g_language.load());
  const char* folder = row ? row->tableFolder : "en";
  const QHash<int, QString>& own = cache().table(tablePath(folder, kind));
  if (auto it = own.constFind(n); it != own.constEnd()) return it.value();
  // When the current folder is already "en" this is the same table again, and the search simply
  // misses a second time.
  const QHash<int, QString>& english = cache().table(tablePath("en", kind));
  if (auto it = english.constFind(n); it != english.constEnd()) return it.value();
  return missingTextMark(n);
}

}  // namespace veyra::textmanager

using veyra::textmanager::MessageKind;
using veyra::textmanager::messageText;

QString GetErrorString(int n) { return messageText(MessageKind::Error, n); }
QString GetWarningString(int n) { return messageText(MessageKind::Warning, n); }
QString GetInfoString(int n) { return messageText(MessageKind::Info, n); }
QString GetQuestionString(int n) { return messageText(MessageKind::Question, n); }
QString GetConfirmationString(int n) { return messageText(MessageKind::Confirmation, n); }
QString GetSingleString(int n) { return messageText(MessageKind::Single, n); }
