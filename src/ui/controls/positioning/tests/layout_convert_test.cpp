// Foreign pictures converted into designs beside them when dropped or chosen: TIFFs made by
// netpbm through the program's import filter, the replace question, a failed conversion that
// leaves the design it would have replaced, and the read-only notice.
#include <QFile>
#include <QFileInfo>

#include "layout_fixture.h"

namespace veyra::controls::positioning::test {
namespace layout_convert_test {
namespace {

class Conversion : public LayoutTest {
 protected:
  // A grey TIFF of w x h pixels at 254 dpi (10 px/mm), made by netpbm; empty without it.
  QString tiff(const QString& name, int w, int h) {
    const QString pgm = dir.filePath(name + ".pgm"), tif = dir.filePath(name + ".tif");
    if (!runTool(QStringLiteral("pgmramp"), {QStringLiteral("-lr"), QString::number(w), QString::number(h)}, pgm))
      return {};
    if (!runTool(QStringLiteral("pamtotiff"),
                 {QStringLiteral("-xresolution"), QStringLiteral("254"), QStringLiteral("-yresolution"),
                  QStringLiteral("254")},
                 tif, pgm))
      return {};
    return tif;
  }
  static QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(Conversion, ATiffBecomesADesignBesideIt) {
  const QString tif = tiff("x", 120, 80);
  if (tif.isEmpty()) GTEST_SKIP() << "netpbm is not installed";
  add(tif);
  const QString made = dir.filePath("x.ziz");
  ASSERT_TRUE(QFileInfo::exists(made));
  ASSERT_EQ(count(), 1);
  const CPlacedDesign& o = *ctrl->object(0);
  EXPECT_EQ(o.path(), made);
  EXPECT_EQ(o.designPixelWidth, 120u);
  EXPECT_EQ(o.designPixelHeight, 80u);
  EXPECT_NEAR(o.designWidth, 12.0, 1e-6);
  EXPECT_GE(o.screenCount(), 2);
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.import-*"}, QDir::Files | QDir::Hidden).isEmpty()) << "no side file left";
}

TEST_F(Conversion, AFailedReplacementKeepsTheDesignItWouldHaveReplaced) {
  const QString made = dir.filePath("x.ziz");
  QFile::copy(savedDesign("old.ziz"), made);
  const QByteArray before = bytes(made);
  QFile broken(dir.filePath("x.tif"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("II*\0this is no picture", 22);
  broken.close();
  recorder.texts->answer = IDYES;  // replace it
  EXPECT_THROW(add(broken.fileName()), CVeyraException);
  EXPECT_EQ(bytes(made), before);
  EXPECT_EQ(count(), 0);
  const QString tif = tiff("x", 40, 30);
  if (tif.isEmpty()) GTEST_SKIP() << "netpbm is not installed";
  recorder.texts->answer = IDNO;
  EXPECT_EQ(add(tif), 0);
  EXPECT_EQ(bytes(made), before) << "No keeps the design";
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("question")), (std::vector<int>{10}));
}

TEST_F(Conversion, AReadOnlyDesignIsPlacedAfterItsNotice) {
  const QString a = savedDesign("a.ziz");
  QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  add(a);
  EXPECT_EQ(count(), 1);
  ASSERT_EQ(recorder.texts->messages.size(), 1u);
  EXPECT_EQ(recorder.texts->messages[0].kind, QStringLiteral("custom"));
  EXPECT_EQ(recorder.texts->messages[0].text, QStringLiteral("[490]"));  // the recorder's text 490
  QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
}  // namespace layout_convert_test
}  // namespace veyra::controls::positioning::test
