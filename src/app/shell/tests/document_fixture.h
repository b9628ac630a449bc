#pragma once
// A design document's test surroundings: a folder of its own, a recording text manager,
// scripted prompts and real designs saved by the real pattern.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "app/shell/documents/veyra_doc.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace veyra::app {

class DocumentTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }

  // A saved design file of the given size.
  QString savedDesign(const QString& name, unsigned int width = 48, unsigned int height = 32) {
    const QString file = path(name);
    test::DesignSpec spec;
    spec.minimal = true;
    spec.width = width;
    spec.height = height;
    ComPtr<IPattern> design = test::buildDesign(file, spec);
    EXPECT_EQ(design->SaveFile(file), S_OK) << test::errorText(design.Get()).toStdString();
    design->CloseFile(0);
    design->Destroy();
    return file;
  }

  // Opens file and takes it as unchanged. Until a renderer draws their thumbnails, the
  // designs saved here open as changed (the pattern's rule for a design without one).
  static bool openUnchanged(CVeyraDoc& doc, const QString& file) {
    if (!doc.OnOpenDocument(file)) return false;
    doc.pattern()->SetModifiedFlag(0);
    doc.SetTitle();
    return true;
  }

  static QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  static unsigned int widthOf(IPattern* design) {
    ComPtr<IRawData> raw;
    unsigned int w = 0;
    if (design && SUCCEEDED(design->GetRawData(raw.ReleaseAndGetAddressOf())) && raw) raw->GetWidthPixel(&w);
    return w;
  }

  // Prompts answer from `saveAnswers` (an empty answer or none cancels) and note what they
  // proposed; the new-file dialog gives `newValues`, or is cancelled without.
  DocumentHooks hooks() {
    DocumentHooks h;
    h.newFile = [this]() -> std::optional<NewFileValues> {
      if (!newValues) return std::nullopt;
      return *newValues;
    };
    h.saveName = [this](const QString& proposal) {
      proposals.push_back(proposal);
      if (saveAnswers.empty()) return QString();
      const QString a = saveAnswers.front();
      saveAnswers.pop_front();
      return a;
    };
    h.import = [this](IPattern* design, const QString& source) { importer(design, source); };
    return h;
  }

  test::RecordingTextManager& texts() { return *recorder_.texts.Get(); }

  std::optional<NewFileValues> newValues;
  std::deque<QString> saveAnswers;
  std::vector<QString> proposals;
  std::function<void(IPattern*, const QString&)> importer = [](IPattern*, const QString&) {};

 private:
  QTemporaryDir dir_;
  test::PublishedRecorder recorder_;
};

}  // namespace veyra::app
