// The tone-curve window of a package page: its arithmetic against the formulas' oracles, then
// through the real host on a real design: the value table as job 32, the histogram, auto range
// and equalise, the preview in the view's pipeline, OK's run against numpy's table look-up of
// the model's lines, and undo.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "fake_color_info_command.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/package_tool_windows.h"
#include "plugins/colorinfo/dialogs/tone_curve_tables.h"
#include "plugins/colorinfo/dialogs/tone_curve_window.h"
#include "plugins/colorinfo/value_table_lines_p.h"
#include "previewing_window_fixture.h"
#include "testsupport/model_pixels.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/slider/glidery_ctrl.h"

namespace veyra::colorinfo::test {
namespace {

namespace tc = tone_curve;

// The formula for a level's point, written apart from the window's.
int pointOf(double share) { return share < 1e-5 ? 0xFFFF : int((std::log10(share) + 5) * 51 + 0.5); }

// The two shares used as exact marks come from the formula (log10(share) + 5) * 51 rounded: 1e-5
// gives 0, the bottom line, and 1e-4 gives 51, one decade up. Level 0 has to stay out of the
// total, or its million pixels would push the share of level 10 below 1e-5 and its point would
// vanish.
TEST(ToneCurveTables, HistogramPointsOnFiveDecades) {
  tc::Histogram h{};
  h[0] = 1000000;  // empty pixels are not counted
  h[10] = 1;       // 1e-5 of 100000: on the bottom line
  h[30] = 10;
  h[31] = 0;
  h[40] = 99989;
  const std::vector<unsigned short> p = tc::HistogramPoints(h);
  ASSERT_EQ(p.size(), 256u);
  EXPECT_EQ(p[0], tc::kNoPoint);
  EXPECT_EQ(p[10], pointOf(1e-5));
  EXPECT_EQ(p[30], pointOf(1e-4));
  EXPECT_EQ(p[30], 51);
  EXPECT_EQ(p[31], tc::kNoPoint);
  EXPECT_EQ(p[40], pointOf(0.99989));
  // A share of 1 gives 5 * 51 = 255, the highest point on the scale.
  tc::Histogram one{};
  one[77] = 5;
  one[78] = 0;
  EXPECT_EQ(tc::HistogramPoints(one)[77], 255) << "a level holding every pixel is drawn at the top";
  // 1 of 200000 pixels is 5e-6, just under the floor of 1e-5. Such a level must get no point at
  // all, not a point on the bottom line, where it would look like a share of 1e-5.
  tc::Histogram below{};
  below[5] = 1;
  below[6] = 199999;
  EXPECT_EQ(tc::HistogramPoints(below)[5], tc::kNoPoint) << "a share of 0.000005 has no point";
  // With no pixel counted the total is zero, so the shares cannot be computed; the result must
  // still have its 256 entries, each without a point.
  EXPECT_EQ(tc::HistogramPoints(tc::Histogram{}), std::vector<unsigned short>(256, tc::kNoPoint));
}

// The texts are percentages that end at 100 on the last line, so the number of lines decides where
// they begin. Eleven lines span five decades down to 0.001 percent, the share 1e-5 where the
// histogram's points begin; five lines span two decades down to 1 percent.
TEST(ToneCurveTables, AxisTextsEveryOtherLineADecade) {
  EXPECT_EQ(tc::AxisTexts(11), QStringList({"0.001", "", "0.01", "", "0.1", "", "1", "", "10", "", "100"}));
  EXPECT_EQ(tc::AxisTexts(5), QStringList({"1", "", "10", "", "100"}));
}

// The share is tested level by level, not summed from the end. In the first case levels 1 and 2
// hold 5 of 1000 pixels each, which is not more than 0.5 percent, so the lower end moves on to
// level 3 with its 6; a running sum would have stopped at level 2 with 10. When no level passes,
// or there are no pixels, the full range 0 to 255 comes back.
TEST(ToneCurveTables, AutoRangeIgnoresTheThinEnds) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::uint64_t>> counts;
    // The percentages stand upper first, in the order AutoRange takes them, while the wanted
    // levels stand lower first.
    double upper, lower;
    int wantLower, wantUpper;
  };
  const Case cases[] = {
      // 1000 pixels: 5 of them are 0.5 percent, not more.
      {"thin ends", {{1, 5}, {2, 5}, {3, 6}, {100, 968}, {250, 6}, {254, 5}, {255, 5}}, 0.5, 0.5, 3, 250},
      {"no level above the share", {{1, 1}, {128, 1}, {255, 1}}, 50, 50, 0, 255},
      {"empty", {}, 0.5, 0.5, 0, 255},
      {"the two percentages apart", {{10, 10}, {20, 30}, {200, 30}, {210, 30}}, 25, 20, 20, 210},
  };
  for (const Case& c : cases) {
    tc::Histogram h{};
    for (auto [level, n] : c.counts) h[std::size_t(level)] = n;
    const tc::Range r = tc::AutoRange(h, c.upper, c.lower);
    EXPECT_EQ(r.lower, c.wantLower) << c.name;
    EXPECT_EQ(r.upper, c.wantUpper) << c.name;
  }
}

// The wanted values fit a spread over 1 to 255 in which a level sits at the middle of its own
// share. A single level with all the tones lands at 1 + 254 / 2 = 128, the levels below it at 1
// and those above at 255. The 50 pixels of level 0 must carry no weight, and entry 0 stays 0. L =
// 1 and L = 255 leave one of the two sides empty.
TEST(ToneCurveTables, EqualizingOneLevel) {
  for (int L : {1, 100, 255}) {
    tc::Histogram h{};
    h[0] = 50;
    h[std::size_t(L)] = 1234;
    const std::vector<unsigned short> t = tc::Equalize(h);
    ASSERT_EQ(t.size(), 256u);
    EXPECT_EQ(t[0], 0);
    for (int k = 1; k < 256; ++k) EXPECT_EQ(t[std::size_t(k)], k < L ? 1 : k == L ? 128 : 255) << L << " " << k;
  }
  // An even histogram stays close to the identity.
  tc::Histogram even{};
  for (int k = 1; k < 256; ++k) even[std::size_t(k)] = 10;
  const std::vector<unsigned short> t = tc::Equalize(even);
  for (int k = 1; k < 256; ++k) EXPECT_LE(std::abs(int(t[std::size_t(k)]) - k), 1) << k;
}

// Sixteen values share a level, but values 1 to 15, which would fall on level 0, are moved up to
// level 1, since level 0 stands for empty pixels. Level 1 therefore collects 31 values while level
// 255 collects 16.
TEST(ToneCurveTables, TwelveBitHistogramsFoldIntoTheLevels) {
  std::vector<std::uint64_t> counts(4096);
  // The counts cycle through 1 to 7, so no value has a count of zero and dropping one would change
  // the total.
  for (unsigned v = 0; v < 4096; ++v) counts[v] = v % 7 + 1;
  const tc::Histogram h = tc::FoldHistogram(counts.data(), 4096);
  EXPECT_EQ(h[0], 0u) << "the empty pixels are not counted";
  std::uint64_t total = 0, wanted = 0;
  for (unsigned v = 1; v < 4096; ++v) wanted += counts[v];
  for (auto n : h) total += n;
  EXPECT_EQ(total, wanted) << "no tone is lost";
  std::uint64_t level1 = 0, level255 = 0;
  for (unsigned v = 1; v < 32; ++v) level1 += counts[v];
  for (unsigned v = 4080; v < 4096; ++v) level255 += counts[v];
  EXPECT_EQ(h[1], level1) << "values 1 to 31 (v * 256 / 4096 below 2)";
  EXPECT_EQ(h[255], level255);
  // A histogram that already has 256 entries passes through level by level; only entry 0 is
  // cleared.
  std::vector<std::uint64_t> eight(256, 3);
  const tc::Histogram e = tc::FoldHistogram(eight.data(), 256);
  EXPECT_EQ(e[0], 0u);
  EXPECT_EQ(e[1], 3u);
  EXPECT_EQ(e[255], 3u);
}

// ---- the window on a real design

using veyra::test::modelOfScreen;
using veyra::test::modelPixels;

// Reads the histogram of the screen's model in package 0, so the screen must have a model there: a
// negative position would turn into a large index in the cast. The result has one entry for each
// pixel value, 256 or 4096 for the screens used here, and still includes the empty pixels at 0.
std::vector<std::uint64_t> modelHistogram(IPattern* d, unsigned short screen) {
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  short m = -1;
  info->GetImageModelPosition(screen, 0, &m);
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  std::uint64_t* counts = nullptr;
  unsigned int n = 0;
  EXPECT_EQ(c->GetHistogram(static_cast<unsigned short>(m), &counts, &n), S_OK);
  std::vector<std::uint64_t> out(counts, counts + n);
  // The container hands over a buffer that the caller must free, so the counts are copied out
  // first.
  CoTaskMemFree(counts);
  return out;
}

// numpy's table look-up of the 8-bit pixels; empty without numpy.
std::vector<int> numpyLookUp(const std::vector<int>& pixels, const std::vector<unsigned short>& table) {
  // The directory and its files go when this function returns, which is after the process has
  // finished reading them.
  QTemporaryDir dir;
  QFile in(dir.filePath(QStringLiteral("pixels"))), t(dir.filePath(QStringLiteral("table")));
  if (!in.open(QIODevice::WriteOnly) || !t.open(QIODevice::WriteOnly)) return {};
  for (int v : pixels) in.write(QByteArray(1, char(v)));
  // Closing flushes the buffered bytes; without it the script could read a short file. Each value
  // is written as one byte, so pixels and table entries must lie within 0 to 255.
  in.close();
  for (unsigned short v : table) t.write(QByteArray(1, char(v)));
  t.close();
  QProcess py;
  // t[p] takes table entry p for each pixel, in the order of the pixels. A pixel beyond the end of
  // the table raises an error in the script, which ends with a non-zero code and so gives an empty
  // result here.
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                                QStringLiteral("import numpy, sys\n"
                                                               "p = numpy.fromfile(sys.argv[1], numpy.uint8)\n"
                                                               "t = numpy.fromfile(sys.argv[2], numpy.uint8)\n"
                                                               "sys.stdout.buffer.write(t[p].tobytes())"),
                                                in.fileName(), t.fileName()});
  if (!py.waitForFinished(30000) || py.exitCode() != 0) return {};
  const QByteArray looked = py.readAllStandardOutput();
  // Read as unsigned bytes, so that results from 128 up do not turn negative where char is signed.
  return std::vector<int>(reinterpret_cast<const unsigned char*>(looked.constData()),
                          reinterpret_cast<const unsigned char*>(looked.constData()) + looked.size());
}

// Asked before the look-up is used, so that a machine without numpy skips the test while a look-up
// that fails counts as a failure. The exit code means something only after a normal exit, hence
// both checks.
bool haveNumpy() {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import numpy")});
  return py.waitForFinished(30000) && py.exitStatus() == QProcess::NormalExit && py.exitCode() == 0;
}

// The fields of a recorded job 32. They keep their zeros when the record is too short for its
// header, so a check on the code fails then.
struct Job32 {
  int code = 0;
  unsigned short package = 0, screen = 0, model = 0;
  std::vector<unsigned short> table;
};

// The header takes 12 bytes: the code in 4, then package, screen, model and entry count in 2 each,
// low byte first. The table follows, so 256 entries make 524 bytes. If the bytes end early, the
// loop stops at the last whole entry, and the size checks in the tests notice the shorter table.
Job32 readJob32(const QByteArray& b) {
  Job32 j;
  const auto u16 = [&](int at) { return static_cast<unsigned short>(uchar(b[at]) | uchar(b[at + 1]) << 8); };
  if (b.size() < 12) return j;
  std::memcpy(&j.code, b.constData(), 4);
  j.package = u16(4), j.screen = u16(6), j.model = u16(8);
  const int n = u16(10);
  for (int i = 0; i < n && 12 + 2 * i + 1 < b.size(); ++i) j.table.push_back(u16(12 + 2 * i));
  return j;
}

class ToneCurve : public PreviewingWindow {
 protected:
  // Brings up the dialog, switches it to list mode and opens the tone-curve window of package 0 on
  // the given screen. It returns null if the dialog or the page is missing, so callers assert on
  // the result before they use it. It also sets page, which the tests use to change the selection.
  CModifyDlg* open(unsigned short screen) {
    CColorInfoDialog* d = show();
    if (!d) return nullptr;
    d->SetListMode(true);
    drain();
    page = d->packageDialog(0);
    if (!page) return nullptr;
    EXPECT_EQ(ShowToneCurveWindow(*page, short(screen)), S_OK);
    drain();
    return ToneCurveWindow(*page);
  }
  // The job as the recorder holds it now; the tests read it after a change in the window without
  // running the command.
  Job32 job() { return readJob32(archiveBytes(colorInfo->recorder().archive())); }
  // Sets the value and then fires the change event by hand, which needs the control's class
  // because the event is reached through it and not through the interface.
  static void moveSlider(CModifyDlg* w, int value) {
    w->slider()->put_Value(value);
    static_cast<controls::slider::CGlideryCtrl*>(w->slider())->valueChanged().fire(value);
  }
  // A curve as the user leaves it: set, then the control's change event.
  static void drawCurve(CModifyDlg* w, std::vector<unsigned short> values) {
    // The last argument picks the graph: 0 is the curve, while the histogram test reads graph 1.
    // The vector is taken by value because the call wants a pointer to writable entries.
    w->graphArray()->SetGraphArray(short(values.size()), 255, values.data(), 0);
    w->graph()->graphValueChanged().fire();
  }
  // Answers the clip dialog the window opens, with OK or Cancel.
  static void answerClipDialog(bool ok) {
    // Must be called before the click that opens the dialog: the click does not return while the
    // modal dialog is up, and the timer fires inside the dialog's own event loop. If no modal
    // widget is up after 50 ms, nothing is answered.
    QTimer::singleShot(50, [ok] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(m);
        ok ? dialog->accept() : dialog->reject();
      }
    });
  }

  // Null until open() has found the page of package 0.
  CPackageDialog* page = nullptr;
};

TEST_F(ToneCurve, TheNeutralCurveIsTheIdentityAndTheSliderIsElementZero) {
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(page->GetCurrentScreen(), 1);
  EXPECT_EQ(page->selectedScreens(), std::vector<short>{1});
  EXPECT_EQ(w->curve(), tc::NeutralCurve());
  Job32 j = job();
  EXPECT_EQ(j.code, 32);
  EXPECT_EQ(j.screen, 1);
  ASSERT_EQ(j.table.size(), 256u) << "entry k of the table is level k";
  EXPECT_EQ(j.table, tc::NeutralCurve()) << "with the slider at 0 the neutral table maps every level to itself";
  // One percent is 2.55 levels. The halves do not all go the same way: 10 percent is 25.5 and
  // gives 26, but 50 percent is 127.5 and gives 127, and 90 percent is 229.5 and gives 229. A
  // change in how the window computes or rounds the product shows up here.
  const std::pair<int, int> slider[] = {{0, 0}, {1, 3}, {10, 26}, {50, 127}, {90, 229}, {100, 255}};
  for (auto [percent, element] : slider) {
    moveSlider(w, percent);
    j = job();
    ASSERT_EQ(j.table.size(), 256u);
    EXPECT_EQ(j.table[0], element) << percent;
    EXPECT_EQ(j.table[255], 255) << percent;
  }
  // Moving the slider is enough to count as a change, though no curve was drawn.
  EXPECT_TRUE(w->IsCurveChanged());
}

TEST_F(ToneCurve, TheHistogramOnALogScaleWithItsAxisTexts) {
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  w->histogramBox()->click();
  EXPECT_TRUE(w->histogramLabel()->isVisibleTo(w));
  const std::vector<std::uint64_t> counts = modelHistogram(design.Get(), 1);
  ASSERT_EQ(counts.size(), 256u);
  // The total leaves out level 0, as the window's shares do; with it, the expected points would
  // lie too low.
  double sum = 0;
  for (int k = 1; k < 256; ++k) sum += double(counts[std::size_t(k)]);
  short size = 0, maximum = 0;
  unsigned short* values = nullptr;
  ASSERT_EQ(w->graphArray()->GetGraphArray(&size, &maximum, &values, 1), S_OK);
  ASSERT_EQ(size, 256);
  EXPECT_EQ(values[0], tc::kNoPoint);
  int points = 0;
  for (int k = 1; k < 256; ++k) {
    EXPECT_EQ(values[k], pointOf(double(counts[std::size_t(k)]) / sum)) << k;
    points += values[k] != tc::kNoPoint;
  }
  CoTaskMemFree(values);
  // Guards the loop above against passing on a histogram that is almost empty.
  EXPECT_GT(points, 100) << "the design's screen spreads over the levels";
  long multi = 0;
  ComPtr<IGraphArea> area;
  ASSERT_EQ(queryInterface(w->graphArray(), area.ReleaseAndGetAddressOf()), S_OK);
  area->get_MultiGraph(&multi);
  EXPECT_EQ(multi, 1);
  w->histogramBox()->click();
  area->get_MultiGraph(&multi);
  EXPECT_EQ(multi, 0);
  EXPECT_FALSE(w->histogramLabel()->isVisibleTo(w));

  // A 12-bit screen's histogram is folded into the 256 levels.
  page->SelectScreen(2);
  drain();
  EXPECT_EQ(w->screen(), 2);
  // The box was switched off above, so this click shows the histogram again, now for screen 2.
  w->histogramBox()->click();
  EXPECT_EQ(w->histogram(), tc::FoldHistogram(modelHistogram(design.Get(), 2).data(), 4096));
}

TEST_F(ToneCurve, AutoRangeAsksForTheClipAndEqualizeSpreadsTheLevels) {
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  const std::vector<std::uint64_t> counts = modelHistogram(design.Get(), 1);
  tc::Histogram h{};
  for (int k = 1; k < 256; ++k) h[std::size_t(k)] = counts[std::size_t(k)];
  // The answer is armed before each click, because the click itself waits for the dialog.
  answerClipDialog(false);
  w->autoRangeButton()->click();
  EXPECT_TRUE(w->histogramBox()->isChecked()) << "auto range shows the histogram first";
  EXPECT_EQ(w->curve(), tc::NeutralCurve()) << "Cancel changes nothing";
  answerClipDialog(true);
  w->autoRangeButton()->click();
  // The clip dialog is accepted as it opens, so this also pins its preset percentages to 0.5 at
  // both ends.
  const tc::Range r = tc::AutoRange(h, 0.5, 0.5);
  const std::vector<unsigned short> ramp = w->curve();
  ASSERT_EQ(ramp.size(), 256u);
  EXPECT_EQ(ramp[std::size_t(r.lower)], 0);
  EXPECT_EQ(ramp[std::size_t(r.upper)], 255);
  const Job32 j = job();
  ASSERT_EQ(j.table.size(), 256u);
  // Entry 0 is left out because the job carries the slider's value there, not the curve's.
  EXPECT_EQ(std::vector<unsigned short>(j.table.begin() + 1, j.table.end()),
            std::vector<unsigned short>(ramp.begin() + 1, ramp.end()));

  // Equalizing starts from the histogram and replaces the ramp, so the result equals that of
  // Equalize on the same counts, whatever curve stood before.
  w->equalizeButton()->click();
  const std::vector<unsigned short> flat = w->curve();
  EXPECT_EQ(flat, tc::Equalize(h));
  for (int k = 2; k < 256; ++k) EXPECT_GE(flat[std::size_t(k)], flat[std::size_t(k - 1)]) << k;
}

TEST_F(ToneCurve, ThePreviewShowsTheTableAndCancelTakesItAway) {
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  std::vector<unsigned short> identity = tc::NeutralCurve();
  w->previewBox()->click();
  EXPECT_EQ(previewed(), identity) << "nothing to show before the curve changed";
  std::vector<unsigned short> dark(256);
  for (int k = 0; k < 256; ++k) dark[std::size_t(k)] = static_cast<unsigned short>(k / 2);
  drawCurve(w, dark);
  std::vector<unsigned short> shown = dark;
  shown[0] = 0;  // the slider's value for the empty pixels
  EXPECT_EQ(previewed(), shown);
  EXPECT_TRUE(w->previewActive());
  EXPECT_EQ(previewed(2), identity) << "another screen is left alone";
  // Taken while the preview is active. Equal snapshots after Cancel show that closing the window
  // leaves the stored pixels as they were.
  const DesignSnapshot before = veyra::test::snapshotPixels(design.Get());
  w->OnCancel();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(w->previewActive());
  EXPECT_EQ(previewed(), identity);
  EXPECT_EQ(w->curve(), identity);
  EXPECT_TRUE(veyra::test::snapshotDifferences(before, veyra::test::snapshotPixels(design.Get())).isEmpty());
}

TEST_F(ToneCurve, OkRunsTheDrawnCurveAsNumpysLookUpAndUndoTakesItBack) {
  if (!haveNumpy()) GTEST_SKIP() << "python3-numpy is not installed";
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  const ComPtr<IImageModel> model = modelOfScreen(design.Get(), 1);
  ASSERT_TRUE(model);
  const std::vector<int> before = modelPixels(model.Get(), 48, 32);
  // The number of finished runs is read before OnApply, so that the wait has a count from before
  // this run to compare with.
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  w->OnApply();
  waitForRun(done);
  EXPECT_EQ(modelPixels(model.Get(), 48, 32), before) << "OK on the neutral curve leaves every byte";

  std::vector<unsigned short> curve(256);
  // The curve falls from 255 at level 0 to 0 at level 255, and the division drops the fraction:
  // level 100 gives 255 - 39 = 216.
  for (int k = 0; k < 256; ++k) curve[std::size_t(k)] = static_cast<unsigned short>(255 - (k * k) / 255);
  drawCurve(w, curve);
  moveSlider(w, 10);
  std::vector<unsigned short> table = curve;
  // The slider at 10 percent puts 26 in entry 0, in place of the 255 the curve has there.
  table[0] = 26;
  EXPECT_EQ(job().table, table);
  cmds->GetNrOfDoneEntries(&done);
  w->OnApply();
  waitForRun(done);
  // The look-up can start from the pixels read at the beginning because the run with the neutral
  // curve left them unchanged.
  const std::vector<int> expected = numpyLookUp(before, table);
  ASSERT_EQ(expected.size(), before.size());
  EXPECT_EQ(modelPixels(model.Get(), 48, 32), expected);
  EXPECT_TRUE(w->isVisible()) << "the window stays open";
  EXPECT_EQ(w->curve(), tc::NeutralCurve()) << "and starts again from the neutral curve";
  unsigned int id = 0;
  // The last finished command is the run with the drawn curve, so one undo is enough to bring back
  // the first pixels.
  ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
  undo(id);
  EXPECT_EQ(modelPixels(model.Get(), 48, 32), before);
}

// A curve of 256 levels on a screen of 4096: the neutral curve keeps every value (the nearest
// of 256 entries kept them only to 8 bits), a falling line falls through all 4096.
TEST_F(ToneCurve, TwelveBitScreensKeepTheirPrecision) {
  // Screen 2 holds values up to 4095, so the 256 entries have to be widened before they are
  // applied. The neutral curve runs first and must leave the pixels equal, which also makes them
  // the starting point for the falling line.
  CModifyDlg* w = open(2);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->equalizeButton()->isEnabled());
  const ComPtr<IImageModel> model = modelOfScreen(design.Get(), 2);
  ASSERT_TRUE(model);
  const std::vector<int> before = modelPixels(model.Get(), 48, 32);
  ASSERT_FALSE(before.empty());
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  w->OnApply();
  waitForRun(done);
  EXPECT_EQ(modelPixels(model.Get(), 48, 32), before);

  std::vector<unsigned short> falling(256);
  for (int k = 0; k < 256; ++k) falling[std::size_t(k)] = static_cast<unsigned short>(255 - k);
  drawCurve(w, falling);
  cmds->GetNrOfDoneEntries(&done);
  w->OnApply();
  waitForRun(done);
  const std::vector<int> after = modelPixels(model.Get(), 48, 32);
  ASSERT_EQ(after.size(), before.size());
  int checked = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == 0) {
      EXPECT_EQ(after[i], 0) << "empty pixels take the slider's value, 0";
    } else if (before[i] >= 17) {
      EXPECT_EQ(after[i], 4095 - before[i]) << before[i];
      ++checked;
    }
  }
  // Of the 1536 pixels read, more than 500 must have been compared, or the loop would prove
  // little.
  EXPECT_GT(checked, 500);
}

// The preview of a 12-bit screen maps all 4096 values as the job will, not only those below 256.
TEST_F(ToneCurve, TheTwelveBitPreviewMapsTheWholeRange) {
  CModifyDlg* w = open(2);
  ASSERT_TRUE(w);
  w->previewBox()->click();
  std::vector<unsigned short> falling(256);
  for (int k = 0; k < 256; ++k) falling[std::size_t(k)] = static_cast<unsigned short>(255 - k);
  drawCurve(w, falling);
  ASSERT_TRUE(w->previewActive());
  // Each of the 4096 values appears once, at its own index, and the preprocessor overwrites the
  // array in place. Afterwards the array is the whole mapping and can be compared with the widened
  // table entry by entry.
  std::vector<unsigned short> values(4096);
  for (int v = 0; v < 4096; ++v) values[std::size_t(v)] = static_cast<unsigned short>(v);
  ASSERT_EQ(pipeline->ApplyPreprocessor(values.data(), nullptr, 4096, 0, 2, 2), S_OK);
  std::vector<unsigned short> table = falling;
  table[0] = 0;
  EXPECT_EQ(values, WidenValueTable(table));
  EXPECT_EQ(values[0], 0) << "empty pixels take the slider's value";
  EXPECT_EQ(values[300], 4095 - 300);
  EXPECT_EQ(values[4095], 0);
}

// The view's middle button picks the value under the pointer: the curve shows it as a line at
// its level (a 12-bit value at its top 8 bits) until the button is released.
TEST_F(ToneCurve, ThePickedValueIsALineAtItsLevel) {
  struct Case {
    unsigned short screen, filled, level;
  };
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  ASSERT_TRUE(view->eventSink);
  // Both cases use the same window: showing it for another screen moves it there, so w stays
  // valid. The 12-bit value 3000 belongs to level 3000 >> 4 = 187.
  for (const Case c : {Case{1, 200, 200}, Case{2, 3000, 3000 >> 4}}) {
    ASSERT_EQ(ShowToneCurveWindow(*page, short(c.screen)), S_OK);
    drain();
    ASSERT_EQ(w->screen(), c.screen);
    ComPtr<IScreenInfo> screens;
    ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
    short model = -1;
    ASSERT_EQ(screens->GetImageModelPosition(c.screen, 0, &model), S_OK);
    ComPtr<IImageModelContainer> container;
    ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
    // Filling the model with one value makes the picked value independent of the position in the
    // event.
    ASSERT_EQ(container->FillModel(static_cast<unsigned short>(model), c.filled, 0), S_OK);
    _EventMSG e;
    e.uiMessage = 519;
    e.inXFP = 3;
    e.inYFP = 2;
    e.uiKeyCode = 0;
    view->eventSink->OnEvent(e);
    EXPECT_EQ(w->graph()->measureLines(), std::vector<int>{c.level}) << c.screen;
    EXPECT_EQ(w->graph()->measureSize(), 256u) << "one position a level, as the curve's entries";
    // The same event with 520 takes away the line that 519 set.
    e.uiMessage = 520;
    view->eventSink->OnEvent(e);
    EXPECT_TRUE(w->graph()->measureLines().empty()) << c.screen;
  }
}

TEST_F(ToneCurve, ScreensThatCannotTakeACurveDisableIt) {
  CModifyDlg* w = open(1);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->equalizeButton()->isEnabled());
  struct Case {
    const char* name;
    std::function<void()> select;
  };
  // Each case starts from screen 1 with the controls enabled and goes back to it, so the loop also
  // checks that they are enabled again after each kind of selection.
  const Case cases[] = {
      {"the background screen", [&] { page->SelectScreen(0); }},
      {"a virtual screen", [&] { page->SelectScreen(3); }},
      {"the picture", [&] { page->SelectPicture(); }},
  };
  for (const Case& c : cases) {
    c.select();
    drain();
    EXPECT_FALSE(w->equalizeButton()->isEnabled()) << c.name;
    EXPECT_FALSE(w->autoRangeButton()->isEnabled()) << c.name;
    EXPECT_FALSE(w->graph()->isEnabled()) << c.name;
    EXPECT_FALSE(w->histogramBox()->isEnabled()) << c.name;
    page->SelectScreen(1);
    drain();
    EXPECT_TRUE(w->equalizeButton()->isEnabled()) << c.name;
  }
  // A screen of two shades.
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  ASSERT_EQ(screens->SetNrOfShades(1, 2), S_OK);
  // Screen 1 is already selected, so the selection goes to screen 2 and back to make the window
  // look at the new number of shades.
  page->SelectScreen(2);
  page->SelectScreen(1);
  drain();
  EXPECT_FALSE(w->equalizeButton()->isEnabled());
  EXPECT_FALSE(w->graph()->isEnabled());
}

}  // namespace
}  // namespace veyra::colorinfo::test
