#pragma once
// What the printers need in a test: the real settings store over fresh data and colour
// folders (the data folder holds "sRGB.icm" as the program ships it), the real observer
// service, a recording text manager, and the modal dialogs driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

inline const QString kColordSrgb = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
inline const QString kGhostscriptCmyk = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
inline const QString kGhostscriptLab = QStringLiteral("/usr/share/color/icc/ghostscript/lab.icc");

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObserverServiceEnvironment().SetUp();
    dataDir = freshDir(QStringLiteral("printer-data"));
    colourDir = freshDir(QStringLiteral("printer-colour"));
    ASSERT_TRUE(QFile::copy(kColordSrgb, dataDir + QStringLiteral("/sRGB.icm")));
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->SetDataDir(dataDir), S_OK);
    ASSERT_EQ(queryInterface(settings.Get(), print.ReleaseAndGetAddressOf()), S_OK);
    // The process keeps one settings file: every case starts from empty lists.
    unsigned short n = 0;
    for (print->GetNrOfPaperSizes(&n); n > 0; --n) print->RemovePaperSize(0);
    for (print->GetNrOfResEntries(&n); n > 0; --n) print->RemoveRes(0);
  }
  void TearDown() override {
    print.Reset();
    settings.Reset();
    DllReleaseVeyraRegistry(false);
  }

  ComPtr<IGeneralSettings> settings;
  ComPtr<IPrintHeaderSettings> print;
  PublishedRecorder recorder;
  QString dataDir, colourDir;
};

// Runs step on the next modal dialog that is not `under` (polled from the event loop while
// the code under test runs its own modal loop).
inline void whenModal(std::function<void(QDialog*)> step, QWidget* under = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, step, under] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d == under) return;
    timer->stop();
    timer->deleteLater();
    step(d);
  });
  timer->start();
}

template <class W>
W* child(QWidget* w, int id) {
  W* c = w->findChild<W*>(QString::number(id));
  EXPECT_TRUE(c) << "control " << id;
  return c;
}

inline void click(QWidget* w, int id) {
  if (auto* b = child<QPushButton>(w, id)) b->click();
}

}  // namespace veyra::test
