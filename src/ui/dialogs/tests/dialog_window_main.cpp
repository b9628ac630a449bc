// Shows a command dialog with every part, as a person sees it, for the screenshot test: the
// real text manager and settings store, the Fusion style and DejaVu Sans. Prints "shown"
// once the dialog is on the screen and ends after the given milliseconds.
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/plugin_dlg.h"
#include "ui/dialogs/tests/recording_plugin.h"

using namespace veyra::dialogs;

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

  auto plugIn = makeComObject<test::RecordingPlugIn>(std::make_shared<test::CallLog>());
  ComPtr<IFinalDestroy> end;
  plugIn->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  plugIn->dstPath = QStringLiteral("/designs/Roses_Drop.ziz");
  const unsigned int all = PlugInDlgFlag_Destination | PlugInDlgFlag_Apply | PlugInDlgFlag_Preview |
                           PlugInDlgFlag_Resizable | PlugInDlgFlag_Quality | PlugInDlgFlag_SecondaryPreview;
  {
    CVeyraCenteredPlugInDlg dialog(plugIn.Get(), static_cast<IVeyraCommand*>(plugIn.Get()), 208, all);
    dialog.setWindowTitle(QStringLiteral("Drop"));
    auto* form = new QFormLayout(dialog.body());
    auto* drop = new QSpinBox;
    drop->setRange(0, 1000);
    drop->setValue(250);
    form->addRow(QStringLiteral("Drop (mm)"), drop);
    form->addRow(new QCheckBox(QStringLiteral("Half drop")));
    dialog.OnInitDialog();
    dialog.show();
    QTimer::singleShot(800, [] {
      std::puts("shown");
      std::fflush(stdout);
    });
    QTimer::singleShot(lifeMs, &app, &QApplication::quit);
    QApplication::exec();
  }
  plugIn->destroyNow();
  plugIn = nullptr;
  end->FinalDestroy();
  return 0;
}
