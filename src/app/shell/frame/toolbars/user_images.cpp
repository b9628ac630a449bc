// The user's own button images: a strip of 16 x 15 images in the user image file, and for
// each command that shows one the index of its image. An edited image is written when
// customisation ends, as is a strip that grew.
#include <QAction>
#include <QBuffer>
#include <QPainter>
#include <QSaveFile>

#include "app/shell/frame/error_numbers.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_settings.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/workspace/workspace_layout.h"
#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "services/service_registry/settings_store.h"

namespace veyra::shell {

int CMainFrame::userImageCount() const {
  return userImages_.isNull() ? 0 : userImages_.width() / kUserImageSize.width();
}

QImage CMainFrame::userImage(int index) const {
  if (index < 0 || index >= userImageCount()) return {};
  return userImages_.copy(QRect(QPoint(index * kUserImageSize.width(), 0), kUserImageSize));
}

// The image a command's button shows now, at button size.
QImage CMainFrame::commandImage(int command) {
  if (const auto it = commandImages_.find(command); it != commandImages_.end()) return userImage(it->second);
  QImage image(kUserImageSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  table_.action(command)->icon().paint(&p, QRect(QPoint(), kUserImageSize));
  return image;
}

// The command's own user image is drawn over; a command without one gets a new image at the
// end of the strip.
void CMainFrame::setCommandImage(int command, const QImage& image) {
  int index = commandImages_.contains(command) ? commandImages_[command] : userImageCount();
  if (index == userImageCount()) {
    QImage wider(QSize((index + 1) * kUserImageSize.width(), kUserImageSize.height()), QImage::Format_ARGB32);
    wider.fill(Qt::transparent);
    QPainter p(&wider);
    if (!userImages_.isNull()) p.drawImage(0, 0, userImages_);
    p.end();
    userImages_ = wider;
  }
  userImages_ = userImages_.convertToFormat(QImage::Format_ARGB32);
  QPainter p(&userImages_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(index * kUserImageSize.width(), 0, image.scaled(kUserImageSize));
  p.end();
  commandImages_[command] = index;
  userImagesChanged_ = true;
  applyCommandImages();
}

void CMainFrame::applyCommandImages() {
  for (const auto& [command, index] : commandImages_)
    table_.action(command)->setIcon(QIcon(QPixmap::fromImage(userImage(index))));
}

void CMainFrame::loadCommandImageMap() {
  commandImages_ = loadCommandImages(userImageCount());
  applyCommandImages();
}

// Written only when an image changed or the strip has another count than at the last load
// or save; a file that cannot be written leaves the images as they are and answers false.
bool CMainFrame::SaveUserImages() {
  if (!userImagesChanged_ && userImageCount() == userImageCount_) return true;
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  if (!settings) return false;
  QString path;
  VEYRA_CHECK(settings->GetUserImageFile(&path), settings.Get());
  QSaveFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || !userImages_.save(&file, "PNG") || !file.commit()) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: The user images could not be written to %1 !").arg(path));
    return false;
  }
  userImageCount_ = userImageCount();
  userImagesChanged_ = false;
  return true;
}

// When customisation ends the images are written (error 4163 when they cannot be) and every
// bar's state is stored; its start changes nothing.
HRESULT CMainFrame::OnCustomizeToolbar(bool starts) {
  if (starts) return S_OK;
  try {
    if (!SaveUserImages()) {
      showErrorRecord(CVeyraException(err::UserImagesNotWritten, VEYRA_SOURCE_FILE, __LINE__).record());
      return E_FAIL;
    }
    saveToolbarStates();
    return S_OK;
  } catch (...) {
    showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    return E_FAIL;
  }
}

}  // namespace veyra::shell
