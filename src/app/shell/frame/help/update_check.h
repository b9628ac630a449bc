#pragma once
// The pieces of the update check: the patch server (https, or plain http on the loopback
// address for tests), the search of its patch list for a patch that applies to the installed
// level, the download of a patch folder and the verification of what came down.
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace veyra::shell {

// The update check's settings, "software\TrevoZul\Weftorane\Update": "Server" (the address;
// the installation's value, which the user's may override) and "Enabled" (a DWORD, off
// unless the user or the installation switched it on).
struct UpdateSettings {
  QString server;
  bool enabled = false;
};
UpdateSettings readUpdateSettings();

// https anywhere; http only to a loopback host.
bool serverAddressAllowed(const QUrl& url);
// The location of the patch list on the server: the released or the unreleased patches.
QString patchListUrl(const QString& server, bool patchTest);

class PatchServer {
 public:
  // Lists and readmes are read into memory: past this a server is taken as misconfigured.
  static constexpr qint64 kReadLimit = 4 * 1024 * 1024;

  // The body of a successful answer; nullopt for an address that is not allowed, a failed
  // request, an answer other than 200 or one larger than the read limit.
  std::optional<QByteArray> read(const QUrl& url);
  // Streams the body into the file (created or truncated); false on any failure.
  bool save(const QUrl& url, const QString& path);

 private:
  QNetworkAccessManager network_;
};

// The folder of patch level n below the list location, joined with "/".
QString patchFolderUrl(const QString& base, int level);
// The folder URL of the newest patch that applies to the installed level, or empty when none
// does or the server cannot be read.
QString FindNewerPatch(PatchServer& server, const QString& base, int installed);

// The files of a patch folder, downloaded in this order; the signature covers the digests
// of the archive and the installer.
inline constexpr const char* kPatchFiles[] = {"Patch.zip", "PatchSetup", "Readme.htm", "Patch.sig"};
inline constexpr const char* kPatchInstaller = "PatchSetup";
bool DownloadPatchFiles(PatchServer& server, const QString& folderUrl, const QString& localDir);

// The text the signature covers: "<sha256>  Patch.zip\n<sha256>  PatchSetup\n"; empty when
// a file cannot be read.
QByteArray patchDigests(const QString& localDir);
// gpgv checks Patch.sig over the digests against the keyring; on success the installer gets
// its execute bit. False when anything does not verify.
bool verifyPatch(const QString& localDir, const QString& keyring);

// Where the command takes the download folder from (a folder dialog) and the keyring of the
// patches' signing key ("PatchKeyring.gpg" beside the program); tests put their own.
struct UpdateEnvironment {
  std::function<QString(QWidget* parent, const QString& title, const QString& start)> chooseFolder;
  QString keyring;
};
UpdateEnvironment& updateEnvironment();

}  // namespace veyra::shell
