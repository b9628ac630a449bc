/*
 * Finds a patch for the installed level, downloads it and checks its signature. FindNewerPatch
 * reads the list and the readmes through PatchServer::read, DownloadPatchFiles stores the chosen
 * folder's files through PatchServer::save, and verifyPatch then works on those local files, so it
 * must run last. Both server calls go through fetch, which blocks its caller in a nested event
 * loop: other events of the thread are still handled meanwhile.
 */
#include "update_check.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "framework/veyra_version.h"
#include "platform/codepage.h"
#include "platform/registry.h"

namespace veyra::shell {
namespace {

const QString kUpdateKey = QStringLiteral("software\\TrevoZul\\Weftorane\\Update");
constexpr int kRequestTimeoutMs = 30000;
constexpr int kMaxTokens = 1000;

// Each name is looked up by itself, so a user can override "Server" and still inherit "Enabled"
// from the machine.
std::optional<RegValue> updateValue(const QString& name) {
  if (auto v = Registry::currentUser().value(kUpdateKey, name)) return v;
  return Registry::localMachine().value(kUpdateKey, name);
}

// The number of the leading decimal digits of the first two characters; nullopt without one.
std::optional<int> twoDigitNumber(QStringView text) {
  int n = 0, digits = 0;
  for (const QChar c : text.left(2)) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
    ++digits;
  }
  // The digit count tells a real zero from no number: "0" gives 0, "05," gives 5, "123" gives 12,
  // "x1" gives nullopt.
  return digits ? std::optional<int>(n) : std::nullopt;
}

QString ansiText(const QByteArray& bytes) { return fromWindows1252(bytes).value_or(QString::fromLatin1(bytes)); }

QString utf16Text(const QByteArray& bytes) {
  // The bytes are taken in the machine's own byte order; an odd last byte is dropped.
  return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

// Whether the readme says the patch applies on the installed level.
bool appliesOn(const QByteArray& readme, int installed) {
  static const QString phrase = QStringLiteral("applied on Weftorane ");
  // The encoding is not announced, so the phrase itself decides: the text is tried as UTF-16 first
  // and as ANSI when the phrase is not found.
  QString text = utf16Text(readme);
  qsizetype at = text.indexOf(phrase);
  if (at < 0) {
    text = ansiText(readme);
    at = text.indexOf(phrase);
  }
  if (at < 0) return false;
  // The letters o and r are separators too, which makes the word "or" vanish: "03, 05 or 07<"
  // yields 03, 05 and 07.
  static const QRegularExpression separators(QStringLiteral("[ or,!<]"));
  const QStringList tokens = text.mid(at + phrase.size()).split(separators, Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < tokens.size() && i < kMaxTokens; ++i)
    if (twoDigitNumber(tokens[i]) == installed) return true;
  return false;
}

QString joinUrl(const QString& base, const QString& name) {
  return base.endsWith(u'/') || base.endsWith(u'\\') ? base + name : base + u'/' + name;
}

// One GET without the cache; `body` gets each piece, and answers false to stop.
template <class Body>
bool fetch(QNetworkAccessManager& network, const QUrl& url, Body&& body) {
  if (!serverAddressAllowed(url)) return false;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // With this policy Qt holds a redirect until redirectAllowed is emitted, which gives the handler
  // below its say.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  // The timeout limits a stall without any data, not the length of the whole download.
  request.setTransferTimeout(kRequestTimeoutMs);
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  // A redirect must lead to an address that would be allowed itself.
  QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(), [r = reply.get()](const QUrl& to) {
    if (serverAddressAllowed(to))
      emit r->redirectAllowed();
    else
      r->abort();
  });
  bool ok = true;
  QEventLoop wait;
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &wait, [&] {
    // Once body has refused a piece it is not called again; abort then finishes the reply, which
    // ends the wait.
    if (ok && !body(reply->readAll())) {
      ok = false;
      reply->abort();
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
  // A reply that has already finished would never quit the loop, so it must not be entered.
  if (!reply->isFinished()) wait.exec();
  // Takes what arrived without a readyRead of its own being handled.
  if (ok && reply->bytesAvailable() > 0) ok = body(reply->readAll());
  return ok && reply->error() == QNetworkReply::NoError &&
         reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

}  // namespace

UpdateSettings readUpdateSettings() {
  UpdateSettings s;
  if (auto v = updateValue(QStringLiteral("Server")); v && v->isString()) s.server = v->toString().trimmed();
  if (auto v = updateValue(QStringLiteral("Enabled")); v && v->isDword()) s.enabled = v->toDword() != 0;
  return s;
}

bool serverAddressAllowed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  if (url.scheme() != QLatin1String("http")) return false;
  const QHostAddress host(url.host());
  return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

QString patchListUrl(const QString& server, bool patchTest) {
  return joinUrl(
      server, patchTest ? QStringLiteral("DIZOvuridiz/Unreleased%20Patches") : QStringLiteral("DIZOvuridiz/Patches"));
}

std::optional<QByteArray> PatchServer::read(const QUrl& url) {
  QByteArray all;
  const bool ok = fetch(network_, url, [&](const QByteArray& piece) {
    all += piece;
    // A body of exactly kReadLimit bytes still passes; the check follows the append, so memory can
    // exceed the limit by one piece.
    return all.size() <= kReadLimit;
  });
  return ok ? std::optional<QByteArray>(all) : std::nullopt;
}

bool PatchServer::save(const QUrl& url, const QString& path) {
  QFile file(path);
  // The file is truncated before the request starts, so a failed download leaves it empty or
  // partial.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return fetch(network_, url, [&](const QByteArray& piece) { return file.write(piece) == piece.size(); }) &&
         file.flush();
}

QString patchFolderUrl(const QString& base, int level) {
  // arg() also reads "%20" as a marker, number 20, but each call fills the lowest one: %1, then
  // %2. A third arg() would destroy the encoded space. Level 5 becomes "05".
  return joinUrl(base, QStringLiteral("Weftorane%20%1.%2/").arg(versionText()).arg(level, 2, 10, QLatin1Char('0')));
}

QString FindNewerPatch(PatchServer& server, const QString& base, int installed) {
  const std::optional<QByteArray> listBytes = server.read(QUrl(base));
  if (!listBytes) return {};
  const QString list = ansiText(*listBytes);
  const QString prefix = versionText() + u'.';
  std::vector<qsizetype> hits;
  for (qsizetype at = list.indexOf(prefix); at >= 0; at = list.indexOf(prefix, at + 1)) hits.push_back(at);
  // The list is walked from its end, so the last listed match wins. With 4 installed and 03, 05,
  // 07 listed, 07's readme is asked first, then 05's; 03 is skipped.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    const int candidate = twoDigitNumber(QStringView(list).mid(*it + prefix.size())).value_or(0);
    if (candidate <= installed) continue;
    const std::optional<QByteArray> readme =
        server.read(QUrl(patchFolderUrl(base, candidate) + QStringLiteral("Readme.htm")));
    // An unreadable readme ends the search; earlier entries are not tried.
    if (!readme) return {};
    if (appliesOn(*readme, installed)) return patchFolderUrl(base, candidate);
  }
  return {};
}

bool DownloadPatchFiles(PatchServer& server, const QString& folderUrl, const QString& localDir) {
  for (const char* name : kPatchFiles)
    if (!server.save(QUrl(joinUrl(folderUrl, QLatin1String(name))), joinUrl(localDir, QLatin1String(name))))
      return false;
  return true;
}

QByteArray patchDigests(const QString& localDir) {
  QByteArray text;
  for (const char* name : {"Patch.zip", kPatchInstaller}) {
    QFile file(joinUrl(localDir, QLatin1String(name)));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    // The signature covers these exact bytes, so file order, lower-case hex, both spaces and the
    // newline must stay.
    text += hash.result().toHex() + "  " + name + '\n';
  }
  return text;
}

bool verifyPatch(const QString& localDir, const QString& keyring) {
  const QByteArray digests = patchDigests(localDir);
  if (digests.isEmpty() || !QFile::exists(keyring)) return false;
  QProcess gpgv;
  // The "-" makes gpgv read the signed data from its standard input.
  gpgv.start(QStringLiteral("gpgv"), {QStringLiteral("--keyring"), keyring,
                                      joinUrl(localDir, QStringLiteral("Patch.sig")), QStringLiteral("-")});
  if (!gpgv.waitForStarted()) return false;
  gpgv.write(digests);
  // gpgv reads until end of input; with the channel left open it would wait until the timeout.
  gpgv.closeWriteChannel();
  if (!gpgv.waitForFinished(60000) || gpgv.exitStatus() != QProcess::NormalExit || gpgv.exitCode() != 0) return false;
  QFile installer(joinUrl(localDir, QLatin1String(kPatchInstaller)));
  // The old permissions are kept and execution added; if that cannot be set, the result is false
  // despite a good signature.
  return installer.setPermissions(installer.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

}  // namespace veyra::shell
