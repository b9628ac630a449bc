// A main frame with its design-document template over the real pattern, for tests of design
// windows inside the frame; every window is closed, unasked, at the end of a test.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/tests/document_fixture.h"

namespace veyra::app {

class FrameDocumentTest : public DocumentTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.create());
    frame.setApplicationTarget(&docs);
  }
  void TearDown() override {
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList()) {
      if (auto* d = dynamic_cast<CDocWindow*>(w)) d->closeAgreed();
      w->close();
    }
  }

  shell::CMainFrame frame;
  CDocTemplate docs{frame.mdiArea(), hooks()};
};

}  // namespace veyra::app
