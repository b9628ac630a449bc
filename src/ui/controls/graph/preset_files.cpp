// The preset dialog's Import and Export: curve files read into a new preset, and a preset or
// the graph's curve written to a text curve file.
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>

#include "curve_files.h"
#include "framework/interfaces/db_graphs.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "preset_dialog.h"
#include "preset_dialog_p.h"
#include "services/service_registry/service_registry.h"

namespace veyra::controls::graph {

// Carries curves between files and the preset store, with both commands taking their path from
// chooseFile(), where a set hook replaces the dialog. Import picks a reader by the path's last
// three letters, shapes the curve for the graph type and stores it under a name not yet in use.
// Export turns a stored preset, or the graph's own curve when the list is empty, into text and
// writes it in one step. Neither touches the curve in the graph; an imported one gets there
// through Load.
std::function<QString(bool open)> presetFileChooserForTests;

namespace {

constexpr unsigned long kFileFlags = 0x22404;

// Gives an empty string when the settings cannot be had, so callers need no null check.
QString dataFolder() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) settings->GetDataDir(&dir);
  return dir;
}

}  // namespace

QString CGraphPresetDlg::chooseFile(bool open) {
  // Tested before anything else, so a test run never creates the selection dialog.
  if (presetFileChooserForTests) return presetFileChooserForTests(open);
  const bool flexo = type_ == GraphType_FlexoDepth;
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // Opening offers both readable kinds for every graph type; saving offers the single kind that
  // fits the type.
  const QString filter = open    ? QStringLiteral("Curve files (*.gph;*.ztn)\n*.gph;*.ztn\n")
                         : flexo ? QStringLiteral("Depth curves (*.gpm)\n*.gpm\n")
                                 : QStringLiteral("Curve files (*.gph)\n*.gph\n");
  const QString title = open    ? QStringLiteral("Import a curve")
                        : flexo ? QStringLiteral("Export the depth curve")
                                : QStringLiteral("Export the curve");
  const QString extension = open ? QStringLiteral("*.*") : flexo ? QStringLiteral("GPM") : QStringLiteral("GPH");
  long chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(open ? 1 : 0, 0, dataFolder(), extension, filter, title, kFileFlags, &chosen, &file,
                                   &import, &exportParameters),
              dialog.Get());
  // An empty path is the sign of a cancelled dialog, and both commands stop on it.
  return chosen ? file : QString();
}

void CGraphPresetDlg::importFile() {
  const QString path = chooseFile(true);
  if (path.isEmpty()) return;
  const WaitCursor wait;
  const ComPtr<IDBGraphs> store = graphStore();
  short G = 0;
  // Only the maximum is wanted; importShape() gets it along with the type and settles the points
  // and maximum of the new preset.
  VEYRA_CHECK(graph_->GetGraphArray(nullptr, &G, nullptr, 0), graph_);
  const CurveShape shape = importShape(type_, G);
  // Upper case lets "curve.ztn" and "CURVE.ZTN" choose the same reader.
  const QString kind = path.right(3).toUpper();
  if (kind != QLatin1String("ZTN") && kind != QLatin1String("GPH")) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  // The readers throw on bad content, before anything is written, so a refused file leaves the
  // store as it was.
  const std::vector<int> values =
      kind == QLatin1String("ZTN") ? readXmlCurve(bytes, type_, shape) : readTextCurve(bytes, type_, shape);
  QStringList names;
  VEYRA_CHECK(store->GetGraphNames(short(type_), &names), store.Get());
  // Import never asks about replacing: when "curve" is taken, the name becomes "curve(1)".
  // completeBaseName() drops only the last suffix, so "a.b.gph" gives "a.b".
  const QString name = importedPresetName(QFileInfo(path).completeBaseName(), names);
  VEYRA_CHECK(store->WriteGraph(short(type_), name, shape.maximum, int(values.size()), values.data()), store.Get());
  fillList();
}

void CGraphPresetDlg::exportFile() {
  const QString path = chooseFile(false);
  if (!path.isEmpty() && QFileInfo::exists(path) && !askYes(kQuestionReplace)) return;
  if (path.isEmpty()) return;
  const WaitCursor wait;
  const ComPtr<IDBGraphs> store = graphStore();
  std::vector<int> values;
  int M = 0, N = 0;
  QListWidgetItem* item = list_->currentItem();
  // With presets listed but none selected, the first one is exported.
  if (list_->count() > 0 && !item) item = list_->item(0);
  if (item) {
    int* raw = nullptr;
    VEYRA_CHECK(store->ReadGraph(short(type_), item->text(), &M, &N, &raw), store.Get());
    const TaskBlock<int> v(raw);
    // Copied out because the block is freed at the end of this branch.
    values.assign(v.get(), v.get() + N);
  } else {
    short S = 0, G = 0;
    unsigned short* raw = nullptr;
    VEYRA_CHECK(graph_->GetGraphArray(&S, &G, &raw, 0), graph_);
    const TaskBlock<unsigned short> v(raw);
    values.assign(v.get(), v.get() + S);
    // Gives M and N the meaning they have after ReadGraph(), maximum and count, so the export
    // below serves both branches.
    M = G;
    N = S;
  }
  const QByteArray text = exportTextCurve(values, N, M, type_ == GraphType_FlexoDepth);
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
  // export keeps the file that was there.
  QSaveFile out(path);
  // The order matters: commit() is reached only when the file opened and every byte was accepted.
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, path + QStringLiteral(": ") + out.errorString());
}

}  // namespace veyra::controls::graph
