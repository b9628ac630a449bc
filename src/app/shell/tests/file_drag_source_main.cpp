// A small window of another program that drags the file its argument names, as a file
// manager does: a press in it starts the drag; it prints "shown" once on the screen and, when
// the drag ends, "ended copy" or "ended ignored"; before that, "accepted" once a target window
// has answered that it takes the file (a drag whose target never answers ends ignored without
// it: the file never reached the target).
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QString file) : file_(std::move(file)) { setWindowTitle(QStringLiteral("File drag source")); }

 protected:
  void showEvent(QShowEvent*) override {
    std::printf("shown\n");
    std::fflush(stdout);
  }
  void mousePressEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file_)});
    drag->setMimeData(data);
    bool accepted = false;
    QObject::connect(drag, &QDrag::actionChanged, drag, [&accepted](Qt::DropAction action) {
      if (action != Qt::CopyAction || accepted) return;
      accepted = true;
      std::printf("accepted\n");
      std::fflush(stdout);
    });
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::printf("ended %s\n", done == Qt::CopyAction ? "copy" : "ignored");
    std::fflush(stdout);
  }

 private:
  QString file_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  DragSource source(QString::fromLocal8Bit(argv[1]));
  source.setGeometry(940, 590, 80, 45);
  source.show();
  return app.exec();
}
