// Shows the main frame as a person sees it, for the screenshot test: the real text manager
// and settings store, the Fusion style and DejaVu Sans, a fixed size at the screen's corner.
// Prints "shown" once the window is on the screen and ends after the given milliseconds.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  const int lifeMs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;

  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
  if (settings) {
    QString images;
    settings->GetUserImageFile(&images);
    QImage(16, 15, QImage::Format_RGB32).save(images, "BMP");
    // The shipped cursors, as a started program finds them.
    settings->SetPreDefCursorFile(QStringLiteral(VEYRA_CURSOR_FILE));
  }

  auto frame = std::make_unique<veyra::shell::CMainFrame>();
  frame->setWindowTitle(QStringLiteral("Veyra"));
  frame->setGeometry(0, 0, 1024, 640);
  if (!frame->create()) return 1;
  QMdiSubWindow* child = frame->mdiArea()->addSubWindow(new QWidget);
  child->setWindowTitle(QStringLiteral("D.ziz"));
  child->setGeometry(20, 20, 420, 260);
  frame->show();
  QTimer::singleShot(800, [] {
    std::puts("shown");
    std::fflush(stdout);
  });
  QTimer::singleShot(lifeMs, &app, &QApplication::quit);
  const int rc = QApplication::exec();
  frame.reset();
  return rc;
}
