// The flexo calibration window's files on the real calibration database: materials as FLEXO
// XML (xmllint, the other engine), a curve out to and back from an engraving curve file.
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <numeric>

#include "flexo_window_fixture.h"
#include "plugins/flexocalib/export_gpm_dlg.h"
#include "plugins/flexocalib/gpm_file.h"
#include "testsupport/temp_env.h"
#include "ui/dialogs/name_input_dlg.h"

namespace veyra::flexocalib::test {
namespace {

class FlexoFiles : public FlexoWindow {
 protected:
  QString dir = veyra::test::freshDir(QStringLiteral("flexo-files"));
  QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }

  // Every material but the default one: thickness, then each curve's parameters, depth and values.
  QString snapshot() {
    QString out;
    QStringList names;
    unsigned n = 0;
    EXPECT_EQ(store->GetMaterialList(&names, &n), S_OK);
    for (const QString& name : names) {
      if (name == QStringLiteral("Default material")) continue;
      double thickness = 0;
      store->GetDefaultThickness(name, &thickness);
      out += QStringLiteral("%1 %2\n").arg(name).arg(thickness);
      int id = -1;
      store->GetMaterialID(name, &id);
      double *s = nullptr, *c = nullptr, *r = nullptr;
      unsigned k = 0;
      EXPECT_EQ(store->GetParametersOfMaterialCurves(id, &s, &c, &r, &k), S_OK);
      for (unsigned i = 0; i < k; ++i) {
        int curveId = -1;
        store->GetCurveIDOfParameters(id, s[i], 0, c[i], 0, r[i], 0, &curveId);
        double depth = 0;
        store->GetMaxDepthOfCurve(curveId, &depth);
        const std::vector<unsigned short> v = values(curveId);
        out += QStringLiteral("  %1 %2 %3 %4: %5 values, sum %6\n")
                   .arg(s[i])
                   .arg(c[i])
                   .arg(r[i])
                   .arg(depth)
                   .arg(v.size())
                   .arg(std::accumulate(v.begin(), v.end(), 0LL));
      }
      CoTaskMemFree(s);
      CoTaskMemFree(c);
      CoTaskMemFree(r);
    }
    return out;
  }
  void exportAll(const QString& file) {
    then<CSelectSubstratDlg>([](CSelectSubstratDlg& d) {
      for (int i = 0; i < d.list()->count(); ++i) d.list()->item(i)->setSelected(true);
      return true;
    });
    files.push_back(file);
    window->ExportXml();
  }
  void materials() {
    const int pet = material(kPet, 1.14);
    curve(pet, 8, 640, 50, rising(750), 0.75);
    curve(pet, 10, 700, 60, rising(900, 20), 0.9);
    const int nylo = material(kNylo, 1.7);
    curve(nylo, 6, 640, 50, {0, 100, 200}, 0.2);
  }
  static QString run(const QString& program, const QStringList& arguments, int* rc) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    *rc = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  }
  void thenNames(const std::vector<QString>& names) {
    for (const QString& name : names)
      steps.push_back([name](QDialog& d) {
        auto* ask = dynamic_cast<dialogs::CNameInputDlg*>(&d);
        EXPECT_TRUE(ask);
        if (!ask) return int(QDialog::Rejected);
        ask->edit()->setText(name);
        ask->accept();
        return int(QDialog::Accepted);
      });
  }
};

TEST_F(FlexoFiles, MaterialsTravelAsXmlAndComeBackTheSameOnTheOtherEngine) {
  materials();
  open();
  const QString before = snapshot();
  const QString file = path(QStringLiteral("materials.xml"));
  exportAll(file);
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(choices.back().extension, QStringLiteral("XML"));
  int rc = 1;
  EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &rc), QString());
  EXPECT_EQ(rc, 0);

  veyra::test::SystemDatabase other;
  if (onServer()) {
    connect(other.createEmbedded(QStringLiteral("flexo_other")));
  } else {
    for (const QString& m : {kPet, kNylo}) ASSERT_EQ(store->RemoveMaterial(m), S_OK);
  }
  ASSERT_EQ(snapshot(), QString());
  files.push_back(file);
  window->ImportXml();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(window->materialBox()->currentText(), kNylo) << "the first imported is shown";
  EXPECT_TRUE(texts->messages.empty());
}

TEST_F(FlexoFiles, ImportingATakenNameAsksToReplaceRenameOrEnd) {
  materials();
  open();
  const QString file = path(QStringLiteral("pet.xml"));
  ASSERT_EQ(store->ExportFlexoXML({kPet}, 1, file), S_OK);
  const QString exported = snapshot();
  int pet = -1, curveId = -1;
  store->GetMaterialID(kPet, &pet);
  store->GetCurveIDOfParameters(pet, 8, 0, 640, 0, 50, 0, &curveId);
  const std::vector<unsigned short> flat(4096, 5);
  ASSERT_EQ(store->SetMaterialCurve(curveId, flat.data(), 4096), S_OK);

  // Yes replaces the material by the file's.
  texts->answers = {IDYES};
  files.push_back(file);
  window->ImportXml();
  EXPECT_EQ(customTexts().back(), QStringLiteral("[476]"));
  EXPECT_EQ(snapshot(), exported);

  // No asks for another name: a taken one is refused (56), an empty one asked again.
  texts->answers = {IDNO};
  thenNames({kNylo, QString(), QStringLiteral("PET copy")});
  files.push_back(file);
  window->ImportXml();
  EXPECT_EQ(numbers("info"), std::vector<int>{56});
  EXPECT_EQ(window->materialBox()->currentText(), QStringLiteral("PET copy"));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM material_list WHERE material_name = 'PET copy'")),
            QStringLiteral("1"));

  // Cancel ends the whole import, and so does cancelling the name.
  const QString rowsBefore = rows();
  texts->answers = {IDCANCEL};
  files.push_back(file);
  window->ImportXml();
  texts->answers = {IDNO};
  steps.push_back([](QDialog& d) {
    d.reject();
    return int(QDialog::Rejected);
  });
  files.push_back(file);
  window->ImportXml();
  EXPECT_EQ(rows(), rowsBefore);
}

TEST_F(FlexoFiles, ARefusedReplacementKeepsTheOldMaterialAndAnUnreadableFileSkipsToTheNext) {
  materials();
  open();
  const QString good = path(QStringLiteral("good.xml")), damaged = path(QStringLiteral("damaged.xml"));
  ASSERT_EQ(store->ExportFlexoXML({kPet}, 1, good), S_OK);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray text = in.readAll();
  // The first curve twice: its second copy collides with the first.
  const qsizetype from = text.indexOf("<Curve "), to = text.indexOf("</Curve>") + 8;
  text.insert(to, "\r\n" + text.mid(from, to - from));
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text);
  out.close();
  const QString before = snapshot();
  texts->answers = {IDYES};
  files.push_back(damaged);
  window->ImportXml();
  EXPECT_EQ(numbers("error"), std::vector<int>{4377});
  EXPECT_EQ(snapshot(), before) << "the old material stays";

  // An unreadable file first: its message, then the next file is imported.
  ASSERT_EQ(store->RemoveMaterial(kPet), S_OK);
  const QString garbage = path(QStringLiteral("garbage.xml"));
  QFile g(garbage);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write("no xml at all");
  g.close();
  files.push_back(garbage + QLatin1Char('|') + good);
  window->ImportXml();
  EXPECT_EQ(customTexts().back(), QStringLiteral("[486]"));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(window->materialBox()->currentText(), kPet);
}

TEST_F(FlexoFiles, TheEngravingCurveGoesOutAndComesBackAsTheSameCurve) {
  materials();
  open();
  choose(kPet);
  const QString file = path(QStringLiteral("curve.gpm"));
  std::vector<unsigned short> interpolated;
  then<CExportGPMDlg>([&](CExportGPMDlg& d) {
    EXPECT_TRUE(d.okButton()->isEnabled());
    interpolated = d.curve();
    return true;
  });
  files.push_back(file);
  window->ExportGpm();
  ASSERT_TRUE(QFile::exists(file));
  int pet = -1, exported = -1;
  store->GetMaterialID(kPet, &pet);
  ASSERT_EQ(store->GetCurveIDOfParameters(pet, 8, 0, 640, 0, 50, 0, &exported), S_OK);
  EXPECT_EQ(interpolated, values(exported)) << "on its own parameters the curve is the stored one";

  thenParameters(9, 640, 50);
  files.push_back(file);
  window->ImportGpm();
  int imported = -1;
  ASSERT_EQ(store->GetCurveIDOfParameters(pet, 9, 0, 640, 0, 50, 0, &imported), S_OK);
  EXPECT_EQ(values(imported), values(exported));
  double depth = 0;
  store->GetMaxDepthOfCurve(imported, &depth);
  EXPECT_DOUBLE_EQ(depth, 0.75) << "the last line's depth";
  EXPECT_EQ(listed().size(), 3u);

  // Onto existing parameters it asks first; No changes nothing.
  const QString before = rows();
  thenParameters(9, 640, 50);
  texts->answers = {IDNO};
  files.push_back(file);
  window->ImportGpm();
  EXPECT_EQ(numbers("question"), std::vector<int>{50});
  EXPECT_EQ(rows(), before);
}

TEST_F(FlexoFiles, AGpmFileOutOfRangeChangesNothingAndAShortOneReadsZeros) {
  materials();
  open();
  choose(kPet);
  const QString high = path(QStringLiteral("high.gpm")), shortFile = path(QStringLiteral("short.gpm"));
  QFile h(high);
  ASSERT_TRUE(h.open(QIODevice::WriteOnly));
  h.write("0\r\n10\r\n30001\r\n");
  h.close();
  const QString before = rows();
  thenParameters(11, 640, 50);
  files.push_back(high);
  window->button(CPlintorDialog::ImportGpmButton)->click();
  EXPECT_EQ(numbers("error"), std::vector<int>{4136});
  EXPECT_EQ(rows(), before);

  thenParameters(12, 640, 50);
  files.push_back(path(QStringLiteral("missing.gpm")));
  window->button(CPlintorDialog::ImportGpmButton)->click();
  EXPECT_EQ(customTexts().back(), QStringLiteral("[162]"));
  EXPECT_EQ(rows(), before);

  QFile s(shortFile);
  ASSERT_TRUE(s.open(QIODevice::WriteOnly));
  s.write("5\n6\n7\n");
  s.close();
  thenParameters(11, 640, 50);
  files.push_back(shortFile);
  window->button(CPlintorDialog::ImportGpmButton)->click();
  int pet = -1, id = -1;
  store->GetMaterialID(kPet, &pet);
  ASSERT_EQ(store->GetCurveIDOfParameters(pet, 11, 0, 640, 0, 50, 0, &id), S_OK);
  std::vector<unsigned short> expected(4096, 0);
  expected[0] = 5, expected[1] = 6, expected[2] = 7;
  EXPECT_EQ(values(id), expected);
  double depth = 1;
  store->GetMaxDepthOfCurve(id, &depth);
  EXPECT_EQ(depth, 0.0);
}

TEST_F(FlexoFiles, AGpmImportWhoseValuesAreRefusedLeavesNoCurveBehind) {
  materials();
  open();
  choose(kPet);
  const QString file = path(QStringLiteral("refused.gpm"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1\r\n2\r\n3\r\n");
  f.close();
  const QString before = rows();
  refuse(QStringLiteral("INSERT"), QStringLiteral("material_graph_values"),
         QStringLiteral("NEW.material_curve_id > 0"));
  thenParameters(13, 640, 50);
  files.push_back(file);
  window->button(CPlintorDialog::ImportGpmButton)->click();
  EXPECT_EQ(numbers("error").size(), 1u);
  EXPECT_EQ(rows(), before) << "the curve added for the values went again";
}

TEST_F(FlexoFiles, TheExportRecomputesOnlyForChangedParametersAndHoldsNoCurveWithoutData) {
  materials();
  material(QStringLiteral("Bare"));
  open();
  CExportGPMDlg bare(QStringLiteral("Bare"), 8, 640, 50);
  EXPECT_TRUE(bare.curve().empty());
  EXPECT_FALSE(bare.okButton()->isEnabled()) << "nothing to write";
  EXPECT_EQ(numbers("error"), std::vector<int>{4373}) << "a material without curves has no depth to interpolate";
  CExportGPMDlg pet(kPet, 8, 640, 50);
  EXPECT_TRUE(pet.okButton()->isEnabled());
  const int first = pet.computations();
  CVeyraEdit* speed = pet.fields().speed;
  QTest::keyClick(speed, Qt::Key_Return);
  EXPECT_EQ(pet.computations(), first) << "the same speed again computes nothing";
  speed->SetValueDb(9);
  QTest::keyClick(speed, Qt::Key_Return);
  EXPECT_EQ(pet.computations(), first + 1);
}

}  // namespace
}  // namespace veyra::flexocalib::test
