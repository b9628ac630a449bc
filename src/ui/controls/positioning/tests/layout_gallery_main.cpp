// The production layout gallery: the positioning control and the directory view hosted as a
// production dialog would, over the real file selection dialog, real design files held by a
// hidden-design list of the test kit, the program's import filter and the trash. Every
// notification of the positioning control is printed on a line of its own, and the directory
// view's list whenever it changes. The host places each added design for good (side by side,
// or in the row), and carries out a row move. It prints "shown" when its window is up and the
// places the test points at ("place NAME x y", window coordinates), anew after each change.
// Arguments: how long to stay open (ms), the folder of the design files it makes.
#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "platform/plugin_registrar.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_font_manager.h"
#include "testsupport/hidden_designs_app.h"
#include "testsupport/test_design.h"
#include "ui/controls/directory_view/directory_view.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/positioning/position_ctrl.h"
#include "ui/widgets/tree_ctrl_ch.h"
#include "ui/widgets/veyra_trash.h"

namespace {

using namespace veyra::controls;
using veyra::controls::directory_view::CDirectoryViewCtrl;
using veyra::controls::positioning::CZizPositionCtrl;

// Flushes after each line because stdout is buffered in blocks when it goes to a pipe, and a
// reader waiting for a line would get it late.
void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

class TiffModules : public ComObject<TiffModules, IModuleMgr> {
 public:
  // The result is S_OK for every extension; for those other than .tif the id is that of IUnknown,
  // which names no filter.
  HRESULT GetImportFilterCLSID(const QString& ext, GUID* id) override {
    *id = ext.toLower() == QStringLiteral(".tif") ? CLSID_ImportFilter : iid_of<IUnknown>();
    return S_OK;
  }
  HRESULT GetImportSuffixes(QString* s) override { return *s = QStringLiteral("TIFF (*.tif)\n*.tif\n#"), S_OK; }
};

// A number without a name here is printed as digits, so no notification is lost from the output.
QString noticeName(int n) {
  switch (n) {
    case LPN_OBJECTADDED: return QStringLiteral("added");
    case LPN_OBJECTREMOVED: return QStringLiteral("removed");
    case LPN_SELCHANGED: return QStringLiteral("selected");
    case LPN_GEOMETRYCHANGED: return QStringLiteral("geometry");
    case LPN_OBJECTDUPLICATED: return QStringLiteral("duplicated");
    case LPN_ROWMOVE: return QStringLiteral("rowmove");
    case LPN_MENUCOMMAND: return QStringLiteral("menu");
    case LPN_BUSY: return QStringLiteral("busy");
    default: return QString::number(n);
  }
}

// Prints the tooltip a file item shows, its folder written as DESIGNS.
class TipWatch : public QObject {
 public:
  TipWatch(QTreeWidget* tree, QString folder) : tree_(tree), folder_(std::move(folder)) {}
  // Only listens: the event is passed on in each case, so the tooltip still appears. The filter
  // has to sit on the tree's viewport, because itemAt takes viewport coordinates and the event's
  // position is relative to the widget that receives it.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      const auto* item = tree_->itemAt(static_cast<QHelpEvent*>(e)->pos());
      const auto* data = item ? veyra::widgets::CTreeCtrlCh::itemData(item) : nullptr;
      // Repeated tooltip events over one item print a single line; going to another item and back
      // prints again.
      if (data && data != last_) {
        last_ = data;
        // Writing DESIGNS for the folder makes the line independent of where the files lie, and
        // replacing the line breaks keeps one tip on one line.
        say(QStringLiteral("tip ") +
            data->displayName().replace(folder_, QStringLiteral("DESIGNS")).replace('\n', " | "));
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  QTreeWidget* tree_;
  QString folder_;
  // Compared by address and never dereferenced, so it may outlast the item it came from.
  const void* last_ = nullptr;
};

// The host window. Notifications of the positioning control come in through event(), which carries
// out the host's part, prints the line and queues a new list of places. The directory view is
// polled by a timer instead, and its list is printed when it differs from the last one.
class Gallery : public QWidget {
 public:
  Gallery() {
    setWindowTitle(QStringLiteral("Layout gallery"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    setFont(f);
    // The application font also reaches the top-level windows, such as dialogs, that do not take
    // their font from this widget.
    QApplication::setFont(f);
    resize(920, 340);
    trash_ = new veyra::widgets::CVeyraTrash(this);
    trash_->setGeometry(850, 270, 60, 60);
    trash_->setFrameShape(QFrame::Box);
    trash_->setText(QStringLiteral("Trash"));
    trash_->setAlignment(Qt::AlignCenter);
    DllSetTrash(trash_);
  }
  // The body runs before QWidget deletes its children, so the trash is withdrawn while it still
  // exists.
  ~Gallery() override { DllReleaseTrash(); }

  // Has to succeed before the other methods are used, since they rely on layout_ and files_, which
  // stay null when a control cannot be created.
  bool build() {
    IZizPositionCtrl* p = nullptr;
    IDirectoryViewCtrl* d = nullptr;
    if (FAILED(createControl(CLSID_ZizPositionCtrl, this, iid_of<IZizPositionCtrl>(), (void**)&p)) ||
        FAILED(createControl(CLSID_DirectoryViewCtrl, this, iid_of<IDirectoryViewCtrl>(), (void**)&d)))
      return false;
    layout_ = static_cast<CZizPositionCtrl*>(p);
    layout_->setGeometry(10, 10, 620, 220);
    // Comes before any object is added: in a row the control would ignore the start Y and height
    // that placeNew sets.
    layout_->put_AlignInRow(0);
    // 300 x 100 mm at 2 px/mm makes 600 x 200 px, which fits the 620 x 220 widget.
    layout_->SetArea(300, 100, 2, 2);
    // next_ starts at the same 5 mm, so the first design touches the margin; change both together.
    layout_->SetLeftOffset(5);
    layout_->SetText(QStringLiteral("Run 1\n300 x 100 mm"));
    files_ = static_cast<CDirectoryViewCtrl*>(d);
    files_->setGeometry(640, 10, 270, 250);
    button("Add designs", {10, 240, 100, 26}, [this] { layout_->OpenFolderDlg(); });
    button("Lock first", {120, 240, 100, 26}, [this] { layout_->LockObject(0), layout_->Update(0); });
    button("Row", {230, 240, 100, 26}, [this] { toRow(); });
    QTimer* poll = new QTimer(this);
    QObject::connect(poll, &QTimer::timeout, this, [this] { reportFiles(); });
    // The poll compares and prints only differences, so an idle gallery stays silent.
    poll->start(200);
    return true;
  }

  void watchTips(const QString& folder) {
    // The tree is looked up after 300 ms rather than at once; if there is none by then, no tips
    // are printed.
    QTimer::singleShot(300, this, [this, folder] {
      if (files_->tree()) files_->tree()->viewport()->installEventFilter(new TipWatch(files_->tree(), folder));
    });
  }

  void places() {
    int n = 0;
    layout_->GetNrOfObjects(&n);
    for (int i = 0; i < n; ++i) {
      // objectRect is relative to the control, so the control's position is added to get window
      // coordinates.
      const QRect r = layout_->objectRect(i).translated(layout_->pos());
      place(QStringLiteral("obj%1").arg(i), r.center());
      // Lies 3 px inside the right edge, to give a point at the edge beside the one in the middle.
      place(QStringLiteral("obj%1.right").arg(i), QPoint(r.right() - 3, r.center().y()));
    }
    // The fixed points repeat the geometry set in build() and the constructor, and must change
    // with it. The first button spans x 10 to 110 and y 240 to 266, which gives 60, 253; the
    // trash, 60 px square at 850, 270, gives 880, 300.
    place(QStringLiteral("add"), QPoint(60, 253));
    place(QStringLiteral("lock"), QPoint(170, 253));
    place(QStringLiteral("row"), QPoint(280, 253));
    place(QStringLiteral("files.add"), files_->pos() + QPoint(12, 250 - 14));
    place(QStringLiteral("trash"), QPoint(880, 300));
    place(QStringLiteral("layout.empty"), layout_->pos() + QPoint(600, 200));
    // Forgetting the last list makes filePlaces print the visible file items again even if they
    // have not moved, so each call gives the full set.
    lastFilePlaces_.clear();
    filePlaces();
  }

  // The file items' places, printed once the tree has laid them out and anew when they move.
  void filePlaces() {
    QTreeWidget* tree = files_->tree();
    if (!tree) return;
    QStringList lines;
    for (int k = 0; k < tree->topLevelItemCount(); ++k) {
      QTreeWidgetItem* folder = tree->topLevelItem(k);
      for (int c = 0; c < folder->childCount(); ++c) {
        const QRect r = tree->visualItemRect(folder->child(c));
        // An item in a closed folder has an empty rectangle, and one scrolled out of view has its
        // centre outside the viewport; neither can be pointed at.
        if (r.isEmpty() || !tree->viewport()->rect().contains(r.center())) continue;
        const QPoint p = tree->viewport()->mapTo(this, r.center());
        lines << QStringLiteral("place file.%1 %2 %3").arg(folder->child(c)->text(0)).arg(p.x()).arg(p.y());
      }
    }
    // The poll comes here every 200 ms, so without this test the same places would be printed over
    // and over.
    if (lines == lastFilePlaces_) return;
    lastFilePlaces_ = lines;
    for (const QString& l : lines) say(l);
  }

 protected:
  bool event(QEvent* e) override {
    const int n = ControlMessageEvent::numberOf(e);
    if (n < LPN_OBJECTADDED || n > LPN_BUSY) return QWidget::event(e);
    auto* m = static_cast<ControlMessageEvent*>(e);
    QString line = QStringLiteral("%1 %2").arg(noticeName(n)).arg(m->wParam);
    if (n == LPN_ROWMOVE) {
      const auto* r = reinterpret_cast<const LayoutRowMove*>(m->lParam);
      line += QStringLiteral(" at %1 beside %2").arg(r->dbPosMM, 0, 'f', 2).arg(int(r->boBeside));
      // The insertion X is used as the object's new start; the control only proposes the move and
      // leaves the geometry to its host.
      moveInRow(int(m->wParam), r->dbPosMM);
    } else if (n == LPN_MENUCOMMAND || n == LPN_OBJECTDUPLICATED) {
      line += QStringLiteral(" %1").arg(m->lParam);
    }
    // Sizes the object while its notification is still being handled, so the places queued below
    // already show it where it belongs.
    if (n == LPN_OBJECTADDED) placeNew(int(m->wParam));
    if (n == LPN_GEOMETRYCHANGED) {
      double x, y, w, h, ox, oy;
      layout_->GetGeometry(int(m->wParam), &x, &y, &w, &h, &ox, &oy);
      line += QStringLiteral(" %1 %2 %3 %4").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(w, 0, 'f', 3).arg(h, 0, 'f', 3);
    }
    say(line);
    // Waits for the event loop, so the control has finished the call that sent the notification
    // before the rectangles are read.
    QTimer::singleShot(0, this, [this] { places(); });
    return true;
  }

 private:
  template <class F>
  void button(const char* text, QRect where, F f) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setGeometry(where);
    // A click on a button then leaves the keyboard focus where it was, so keys still go to the
    // control used before.
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, this, f);
  }
  static void place(const QString& what, QPoint p) {
    say(QStringLiteral("place %1 %2 %3").arg(what).arg(p.x()).arg(p.y()));
  }

  // At the design's size, side by side from the left margin, 10 mm apart.
  void placeNew(int i) {
    IUnknown* unknown = nullptr;
    short screen = 0;
    // The reference handed out in unknown is released by hand below, after the design's ComPtr has
    // taken one of its own.
    layout_->GetDetail(short(i), &unknown, &screen);
    ComPtr<IPattern> design;
    if (unknown) queryInterface(unknown, design.ReleaseAndGetAddressOf());
    if (unknown) unknown->Release();
    // These sizes stand when the design or its raw data cannot be had.
    double w = 40, h = 30;
    ComPtr<IRawData> raw;
    if (design && SUCCEEDED(design->GetRawData(raw.ReleaseAndGetAddressOf())) && raw) {
      raw->GetWidthmm(&w);
      raw->GetHeightmm(&h);
    }
    layout_->SetGeometry(i, next_, 20, w, h, 0, 0);
    // Only grows: a width of 40 at 5 makes the next start 55, and removing an object does not free
    // its place.
    next_ += w + 10;
    layout_->Update(i);
  }
  void toRow() {
    // The mode is switched before the geometry is set, because SetGeometry applies the rule of the
    // mode in force.
    layout_->put_AlignInRow(1);
    int n = 0;
    layout_->GetNrOfObjects(&n);
    for (int i = 0; i < n; ++i) {
      double x, y, w, h, ox, oy;
      layout_->GetGeometry(i, &x, &y, &w, &h, &ox, &oy);
      // Keeps X and width and asks for the full 100 mm height of the area from y 0.
      layout_->SetGeometry(i, x, 0, w, 100, 0, 0);
      layout_->Update(i);
    }
    say(QStringLiteral("row mode"));
    places();
  }
  // The row move as a host would do it: the object starts at the insertion X.
  void moveInRow(int i, double x) {
    // sx takes the old start and is not used again; width, Y and height go back as they were. The
    // neighbours are not shifted.
    double sx, y, w, h, ox, oy;
    layout_->GetGeometry(i, &sx, &y, &w, &h, &ox, &oy);
    layout_->SetGeometry(i, x, y, w, h, 0, 0);
    layout_->Update(i);
  }
  void reportFiles() {
    QStringList names;
    for (const QString& p : files_->paths()) names << QFileInfo(p).fileName();
    // Runs even when the names are unchanged, since scrolling or opening a folder moves items
    // without altering the list.
    filePlaces();
    if (names == lastFiles_) return;
    lastFiles_ = names;
    say(QStringLiteral("files %1").arg(names.join(QLatin1Char(' '))));
    places();
  }

  CZizPositionCtrl* layout_ = nullptr;
  CDirectoryViewCtrl* files_ = nullptr;
  veyra::widgets::CVeyraTrash* trash_ = nullptr;
  QStringList lastFiles_;
  QStringList lastFilePlaces_;
  double next_ = 5;
};

void makeDesigns(const QString& folder) {
  for (unsigned int i = 0; i < 3; ++i) {
    const QString path = folder + QStringLiteral("/%1.ziz").arg(QChar(u'a' + i));
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    // The three files a, b and c differ in width, 80, 100 and 120 px, and in version, 1 to 3.
    spec.width = 80 + 20 * i;
    spec.height = 60;
    spec.version = i + 1;
    ComPtr<IPattern> design = veyra::test::buildDesign(path, spec);
    // For a flat-bed device, as the area starts out of the row.
    ComPtr<IScreenInfo> screens;
    design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    ComPtr<IScreenInfoHeader> header;
    design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    header->GetNrOfScreens(0, &n);
    // Starts at 1 and so leaves screen 0 as it was built. With screens for an endless device,
    // adding to an area out of the row would first ask a question.
    for (unsigned short s = 1; s < n; ++s) screens->SetTypeOfDevice(s, TypeOfOutputDevice_NoneEndless);
    // A repeating design, as printed fabrics are.
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    double w = 0, h = 0, rx = 0, ry = 0;
    raw->GetWidthmm(&w);
    raw->GetHeightmm(&h);
    raw->GetResX(&rx);
    raw->GetResY(&ry);
    // The size and resolution just read are passed back unchanged, so only the repeat is new.
    raw->SetAllmm(w, h, 0, DropKind_Side, rx, ry);
    design->SaveFile(path);
    design->CloseFile(0);
    design->Destroy();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Both arguments are required; without them the exit code is 2, while a missing control gives 1.
  if (argc < 3) return 2;
  veyra::test::prepareDesignProcess();
  veyra::PluginRegistrar::instance().ensureScanned();
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  veyra::test::HiddenDesignsApp designs;
  DllSetVeyraAppItf(&designs);
  const ComPtr<TiffModules> modules = makeComObject<TiffModules>();
  // Gets a bare pointer; modules keeps the object alive until main ends.
  DllSetModuleMgr(modules.Get());
  veyra::test::PublishedFonts fonts;
  makeDesigns(QString::fromLocal8Bit(argv[2]));
  int code = 0;
  {
    // Lives in a block of its own so that the window and its controls are gone before the module
    // manager and the application interface are withdrawn below.
    Gallery gallery;
    if (!gallery.build()) {
      say(QStringLiteral("a control is missing"));
      return 1;
    }
    gallery.show();
    gallery.watchTips(QString::fromLocal8Bit(argv[2]));
    // The places go out before "shown", so a reader that waits for that word already has the
    // coordinates.
    QTimer::singleShot(400, &gallery, [&] {
      gallery.places();
      say(QStringLiteral("shown"));
    });
    // Text that is no number counts as 0 and ends the program at once; a stay of less than 400 ms
    // ends before "shown" is printed.
    QTimer::singleShot(std::atoi(argv[1]), &app, &QApplication::quit);
    code = app.exec();
  }
  DllReleaseModuleMgr();
  DllSetVeyraAppItf(nullptr);
  return code;
}
