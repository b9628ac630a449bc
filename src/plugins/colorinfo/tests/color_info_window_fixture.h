#pragma once
// The colour-information window through the real host: the design opened from its file, the
// window shown docked in a host widget as the view's Colour information does.
#include <gtest/gtest.h>

#include "framework/interfaces/image_model_container_header.h"
#include "plugins/colorinfo/dialogs/color_info_dialog.h"
#include "plugins/colorinfo/dialogs/color_info_window_impl.h"
#include "replay_fixture.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"

namespace veyra::colorinfo::test {

class ColorInfoWindow : public ColorInfoReplay {
 protected:
  void SetUp() override {
    ColorInfoReplay::SetUp();
    InstallColorInfoWindows();
    host = std::make_unique<QWidget>();
    host->resize(300, 600);
    host->show();
    view->dockingHost = host.get();
  }
  void TearDown() override {
    if (colorInfo) colorInfo->DoUI(UIJob_Hide);
    host.reset();
    ColorInfoReplay::TearDown();
  }
  // The design opened, then the window shown as the host's Colour information does.
  CColorInfoDialog* show(bool minimal = false) {
    open(minimal);
    return reshow();
  }
  CColorInfoDialog* reshow() {
    EXPECT_EQ(colorInfo->DoUI(UIJob_Show), S_OK)
        << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    drain();
    for (const auto& m : texts->texts->messages)
      EXPECT_NE(m.kind, QStringLiteral("error")) << m.number << " " << m.text.toStdString();
    return host->findChild<CColorInfoDialog*>();
  }
  QStringList tabTitles(CColorInfoDialog* d) const {
    QStringList out;
    for (int i = 0; i < d->tabs()->count(); ++i) out << d->tabs()->tabText(i);
    return out;
  }
  QString packageName(unsigned short p) const {
    ComPtr<IImageModelContainerHeader> header;
    design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf());
    QString name;
    header->GetPackageName(p, &name);
    return name.left(name.indexOf(QChar(0)));
  }
  // Lets the job the window recorded run to its end, and the worker's events reach the window.
  void waitForRun(unsigned int doneBefore) {
    waitFor([&] {
      unsigned int done = 0;
      cmds->GetNrOfDoneEntries(&done);
      unsigned int id = 0;
      return done > doneBefore && SUCCEEDED(cmds->GetLastDoneCmdID(0, &id)) && !cmdMgr->IsJobRunning(id);
    });
    drain();
  }
  void inform(_EObserverEvent event, std::vector<unsigned char> data, IUnknown* source = nullptr) {
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(source ? source : design.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
    observing->InformObservers(event, data.data(), int(data.size()));
    drain();
  }

  std::unique_ptr<QWidget> host;
};

}  // namespace veyra::colorinfo::test
