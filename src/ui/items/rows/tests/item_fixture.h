#pragma once
// Rows offscreen on a recording list (list, viewport, canvas) inside a recording host, made by
// their factories under a recording dialog (their notify window); drags are caught by a runner
// that keeps the payload and the allowed actions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "framework/error_display_hook.h"
#include "testsupport/qstring_print.h"
#include "testsupport/scroll_item_fakes.h"
#include "ui/controls/frame/control_message.h"
#include "ui/items/rows/item.h"

namespace veyra::items::test {

using veyra::test::FakeList;
using veyra::test::MessageRecorder;

struct CaughtDrag {
  QStringList formats;
  QMap<QString, QByteArray> payloads;
  Qt::DropActions allowed;
  int count = 0;
};

// The error numbers shown to the user (no dialog opens in the tests).
inline std::vector<int>& shownErrors() {
  static std::vector<int> shown;
  return shown;
}

struct ItemFixture {
  MessageRecorder host;
  FakeList* list = new FakeList(&host);
  MessageRecorder dialog;
  CaughtDrag caught;
  std::function<void()> duringDrag;

  ItemFixture() {
    shownErrors().clear();
    previousDisplay_ = setErrorRecordDisplay([](const _QVComError& r) { shownErrors().push_back(r.inErrNumber); });
    host.resize(240, 200);
    list->setGeometry(0, 0, 240, 200);
    CItem::setDragRunner([this](CItem*, QMimeData* data, Qt::DropActions allowed) {
      ++caught.count;
      caught.allowed = allowed;
      caught.formats = data->formats();
      for (const QString& f : caught.formats) caught.payloads[f] = data->data(f);
      delete data;
      if (duringDrag) duringDrag();
      return Qt::MoveAction;
    });
  }
  ~ItemFixture() {
    CItem::setDragRunner(nullptr);
    setErrorRecordDisplay(previousDisplay_);
  }
  ErrorRecordDisplay previousDisplay_ = nullptr;

  void show() {
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // Lets posted messages and deferred deletions run.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  static void press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    mouse(w, QEvent::MouseButtonPress, at, b, b, m);
  }
  static void release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
  }
  static void moveHeld(QWidget* w, QPoint at, Qt::KeyboardModifiers m = {}) {
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, m);
  }
  static QStringList take(QStringList& messages) { return std::exchange(messages, {}); }
};

// A mime payload of one record.
template <class R>
QMimeData* recordData(const char* format, const R& r) {
  auto* d = new QMimeData;
  drag::writeDragRecord(d, format, r);
  return d;
}

}  // namespace veyra::items::test
