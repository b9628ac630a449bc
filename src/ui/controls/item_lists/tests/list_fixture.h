#pragma once
// A list control shown offscreen in a host that writes down every event of the list and
// every message the list sends it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "framework/interfaces/harrowgate_ctrl.h"
#include "testsupport/qstring_print.h"
#include "testsupport/scroll_item_fakes.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::controls::harrowgate::test {

using veyra::test::FakeRow;
using veyra::test::ItemLog;

// The host widget: keeps the messages a list sends its parent.
class ListHost : public QWidget {
 public:
  QStringList messages;
  QList<QByteArray> payloads;
  // What the host sets the drop's action to (none: left alone).
  std::optional<Qt::DropAction> answer;

 protected:
  bool event(QEvent* e) override {
    auto* m = ControlMessageEvent::numberOf(e) >= 0 ? dynamic_cast<ControlMessageEvent*>(e) : nullptr;
    if (!m) return QWidget::event(e);
    const auto* n = reinterpret_cast<const _ListDropNotify*>(m->lParam);
    messages
        << QStringLiteral("%1 kind %2 item %3 keys %4").arg(m->number).arg(n->kind).arg(n->itemId).arg(n->keyState);
    if (m->number == harrowgate_msg::ItemDrop) {
      payloads << QByteArray(reinterpret_cast<const char*>(m->wParam), 4);
      if (answer && n->action) *n->action = *answer;
    }
    return true;
  }
};

struct ListFixture {
  ListHost host;
  CHarrowgateCtrl* list = new CHarrowgateCtrl(&host);
  ItemLog log = std::make_shared<QStringList>();
  QStringList events;
  std::vector<FakeRow*> rows;

  explicit ListFixture(QSize size = {200, 141}) {
    host.resize(size + QSize(20, 20));
    list->setGeometry(QRect(QPoint(10, 10), size));
    list->itemClicked().connect([this](unsigned n) { events << QStringLiteral("clicked %1").arg(n); });
    list->contextMenu().connect([this](unsigned n) { events << QStringLiteral("menu %1").arg(n); });
    list->itemRemove().connect([this](unsigned n) { events << QStringLiteral("remove %1").arg(n); });
    list->mouseLeave().connect([this] { events << QStringLiteral("leave"); });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // Appends n rows labelled from the next number.
  void add(int n, int height = 35) {
    for (int i = 0; i < n; ++i) {
      auto* r = new FakeRow(int(rows.size()) + 1, log, height);
      rows.push_back(r);
      EXPECT_EQ(list->AddItem(r, 1), S_OK);
    }
    log->clear();
  }
  void send(int number, std::uintptr_t w, std::intptr_t l = 0) { ControlMessageEvent::send(list, number, w, l); }
  // Lets posted messages and deferred deletions run.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QStringList take() { return std::exchange(events, {}); }
  QStringList calls(const QString& call) const { return log->filter(call); }
};

}  // namespace veyra::controls::harrowgate::test
