// A small window for real drags on a virtual X display: buttons 101 and 102, a tree and the
// published trash at fixed places. Prints "shown", then one line per report: "dropped S O",
// "ended ID copy|move|none", "removed" with the tree's items after it, "trash N".
#include <QApplication>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <memory>

#include "services/service_registry/service_registry.h"
#include "ui/widgets/tree_ctrl_ch.h"
#include "ui/widgets/veyra_button.h"
#include "ui/widgets/veyra_trash.h"

namespace {

using namespace veyra::widgets;

void say(const QString& line) {
  std::puts(line.toUtf8().constData());
  std::fflush(stdout);
}

class Entry : public TreeItemData {
 public:
  Entry(QString text, QString name) : text_(std::move(text)), name_(std::move(name)) {}
  QString displayName() const override { return name_; }
  QString text() const override { return text_; }

 private:
  QString text_, name_;
};

QString actionName(Qt::DropAction a) {
  return a == Qt::CopyAction   ? QStringLiteral("copy")
         : a == Qt::MoveAction ? QStringLiteral("move")
                               : QStringLiteral("none");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setGeometry(0, 0, 400, 300);
  auto* trash = new CVeyraTrash(&window);
  trash->setGeometry(300, 60, 40, 40);
  DllSetTrash(trash);
  for (auto [id, x] : {std::pair{101, 10}, std::pair{102, 110}}) {
    auto* button = new CVeyraButton(&window);
    button->SetControlId(id);
    button->setText(QString::number(id));
    button->setGeometry(x, 10, 80, 30);
    button->SetDragDrop(true, true);
    button->setDroppedHandler([](int source, int own) { say(QStringLiteral("dropped %1 %2").arg(source).arg(own)); });
    button->setDragEndedHandler(
        [button](int id) { say(QStringLiteral("ended %1 %2").arg(id).arg(actionName(button->lastDragAction()))); });
  }
  auto* tree = new CTreeCtrlCh(&window);
  tree->setGeometry(10, 60, 260, 220);
  const auto add = [tree](QTreeWidgetItem* parent, const char* text, const char* name) {
    return tree->addItem(parent, QLatin1String(text),
                         std::make_unique<Entry>(QLatin1String(text), QLatin1String(name)));
  };
  QTreeWidgetItem* navy = add(nullptr, "Navy", "navy");
  add(add(navy, "Sky", "sky"), "Deep", "deep");
  add(nullptr, "Green", "green1");
  add(nullptr, "Green", "green2");
  tree->expandAll();
  tree->setItemRemovedHandler([tree] {
    QStringList names;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) names << CTreeCtrlCh::itemData(*it)->displayName();
    say(QStringLiteral("removed ") + names.join(u' '));
  });
  window.show();
  QTimer::singleShot(500, [tree] {
    // Where the script finds the items: their centres on the screen.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QPoint c = tree->viewport()->mapToGlobal(tree->visualItemRect(*it).center());
      say(QStringLiteral("item %1 %2 %3").arg(CTreeCtrlCh::itemData(*it)->displayName()).arg(c.x()).arg(c.y()));
    }
    say(QStringLiteral("shown"));
  });
  // The trash's drop state, told when it changes.
  auto* poll = new QTimer(&window);
  int last = -1;
  QObject::connect(poll, &QTimer::timeout, [trash, &last] {
    int dropped = 0;
    trash->DropOnTrash(&dropped);
    if (dropped != last) say(QStringLiteral("trash %1").arg(last = dropped));
  });
  poll->start(50);
  QTimer::singleShot(argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30000, &app, &QApplication::quit);
  const int rc = QApplication::exec();
  DllReleaseTrash();
  return rc;
}
