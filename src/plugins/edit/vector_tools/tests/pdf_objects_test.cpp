// The PDF path object and the text object's PDF entry: operator records to stored paths
// (figures, curves, rectangles, units), refused buffers that change nothing, the tag and
// stream forms with damaged records, and PDF text runs.
#include <gtest/gtest.h>

#include "plugins/edit/vector_tools/pdf/vector_pdf_path.h"
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "plugins/edit/vectorbase/handler_stream.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/error_record.h"
#include "testsupport/pdf_front_end_fake.h"

namespace veyra::vector_tools {
namespace {

using test::PdfFakeCallback;
using test::PdfPathRecords;
using vector::PointF;
// Builds path and text objects outside a design, feeds them operator records or run arrays and
// compares what they store with expectations written out by hand. Loose makes the object, and
// PdfPathCall brings the matrix and the callback that every call to the path needs. The expected
// coordinates are written in points and scaled by inMM, because the path stores millimetres. For
// the tag tests fillSample gives a common path, and savedTag and loadTag carry it through an
// archive in memory, so a test can alter the bytes between saving and loading.
constexpr float kPt = 25.4f / 72;  // millimetres of one point

// An object of a class outside any design, its self-references given back.
template <class T>
struct Loose {
  // Stays declared before keep, which is initialised from it.
  T* obj;
  ComPtr<IVectorObj> keep;
  // keep takes its reference before FinalDestroy gives back the object's own, so the object lives
  // on until keep is released. In the other order the last reference could go while obj is still
  // in use.
  explicit Loose(ShapeClass c) : obj(static_cast<T*>(newShape(c))), keep(static_cast<IVectorObj*>(obj)) {
    obj->FinalDestroy();
  }
  T* operator->() const { return obj; }
  IVectorObj* vo() const { return static_cast<IVectorObj*>(obj); }
};
using PathObject = Loose<CVectorPDFPath>;

// The callback lives as long as this struct, so its count of transforms runs on over several calls
// and can be compared before and after one of them.
struct PdfPathCall {
  ComPtr<PdfFakeCallback> callback = makeComObject<PdfFakeCallback>();
  test::PdfFixedMatrix matrix;
  // Gives back the result unchecked, since some tests expect a refusal. Without withCallback the
  // path gets a null callback while the records and the matrix stay valid.
  HRESULT set(CVectorPDFPath& path, PdfPathRecords& r, bool withCallback = true) {
    return path.SetPDFPathDataBuffer(r.data(), r.size(), matrix.data(), sizeof matrix.m,
                                     withCallback ? callback.Get() : nullptr);
  }
};

// The size check leaves this helper before an index could run past the shorter list, but the
// calling test goes on.
void expectPoints(const std::vector<PointF>& got, const std::vector<PointF>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << "point " << i;
  }
}

// The object's outline point list.
std::vector<PointF> outlineOf(IVectorObj* object) {
  // The object allocates both arrays and the caller frees them. They start as null with a count of
  // 0, so a failed call gives an empty outline and CoTaskMemFree has nothing to do.
  double* xs = nullptr;
  double* ys = nullptr;
  unsigned int n = 0;
  EXPECT_EQ(object->GetVectorPolygon(&xs, &ys, &n), S_OK);
  std::vector<PointF> outline;
  // The doubles are narrowed to float so that the outline can be compared with PointF lists like
  // the stored points.
  for (unsigned int i = 0; i < n; ++i) outline.push_back({static_cast<float>(xs[i]), static_cast<float>(ys[i])});
  CoTaskMemFree(xs);
  CoTaskMemFree(ys);
  return outline;
}

// types and points run in parallel. In the types 0 starts a figure, 1 is the end of a line, 3 is
// one of the three points of a curve, and 0x80 is added to the last point of a closed figure. The
// outline is another list: a line or curve gives only its two ends, so a corner between two lines
// appears twice, while a rectangle gives its four corners once.
struct WalkCase {
  const char* name;
  PdfPathRecords records;
  std::vector<std::uint8_t> types;
  std::vector<PointF> points;  // in points of the page
  std::vector<PointF> outline;
};

// Takes the list by value, so the table of cases stays in points.
std::vector<PointF> inMM(std::vector<PointF> v) {
  for (auto& p : v) p = {p.x * kPt, p.y * kPt};
  return v;
}

TEST(PdfPathObject, OperatorRecordsBecomeFiguresOfTheStoredPath) {
  // About 2.8346 points, which inMM brings back to 1 mm. One step of the fixed value is 0.35277778
  // / 65536, about 5.4e-6 mm, so rounding to it stays below the 1e-5 that expectPoints allows.
  const float x1 = 1.0f / kPt;  // 1 mm in points: a fixed value of 65536 is 0.35277778 mm
  std::vector<WalkCase> cases;
  cases.push_back({"each move-to opens a figure",
                   PdfPathRecords().moveTo(0, 0).lineTo(72, 0).lineTo(72, 72).moveTo(144, 0).lineTo(144, 72),
                   {0, 1, 1, 0, 1},
                   {{0, 0}, {72, 0}, {72, 72}, {144, 0}, {144, 72}},
                   {{0, 0}, {72, 0}, {72, 0}, {72, 72}, {144, 0}, {144, 72}}});
  // The corner (72, 72) with the size (-72, -36) spans x from 0 to 72 and y from 36 to 72. The
  // stored figure starts at the lower left corner, and the last type is 0x81, a line end with the
  // closing bit.
  cases.push_back({"a rectangle of negative size is normalised and closed",
                   PdfPathRecords().rect(72, 72, -72, -36),
                   {0, 1, 1, 0x81},
                   {{0, 36}, {72, 36}, {72, 72}, {0, 72}},
                   {{0, 36}, {72, 36}, {72, 72}, {0, 72}}});
  // The v curve takes (0, 0) as its first control point, the y curve takes (0, 144) as its second.
  // One start and two groups of three make seven points, while the outline shows only the ends of
  // the two curves.
  cases.push_back({"v repeats the current point, y the end point",
                   PdfPathRecords().moveTo(0, 0).curveV(72, 0, 72, 72).curveY(0, 72, 0, 144),
                   {0, 3, 3, 3, 3, 3, 3},
                   {{0, 0}, {0, 0}, {72, 0}, {72, 72}, {0, 72}, {0, 144}, {0, 144}},
                   {{0, 0}, {72, 72}, {72, 72}, {0, 144}}});
  // The record of operator 9 carries no operands. If the walk skipped any other length, it would
  // read the following line-to from the wrong place.
  cases.push_back({"an unknown operator is a 4-byte record and skipped",
                   PdfPathRecords().moveTo(0, 0).op(9).lineTo(1, 0),
                   {0, 1},
                   {{0, 0}, {1, 0}},
                   {{0, 0}, {1, 0}}});
  // No move-to follows the close, so the walk itself adds a point of type 0 at (0, 0). Going on
  // from the last point, (72, 72), would be wrong. The closing line does not appear in the
  // outline.
  cases.push_back({"after a close the next line starts at the figure's start",
                   PdfPathRecords().moveTo(0, 0).lineTo(72, 0).lineTo(72, 72).close().lineTo(0, 72),
                   {0, 1, 0x81, 0, 1},
                   {{0, 0}, {72, 0}, {72, 72}, {0, 0}, {0, 72}},
                   {{0, 0}, {72, 0}, {72, 0}, {72, 72}, {0, 0}, {0, 72}}});
  // The records hold no move-to at all: the line starts a figure at (0, 0) of its own accord.
  cases.push_back(
      {"one point is 0.35277778 mm", PdfPathRecords().lineTo(1, 0), {0, 1}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}});
  // The curve ends where it starts. The outline still has two points, both (x1, 0), and the
  // control points stay out of it.
  cases.push_back({"a curve to",
                   PdfPathRecords().moveTo(x1, 0).curveTo(0, x1, x1, x1, x1, 0),
                   {0, 3, 3, 3},
                   {{x1, 0}, {0, x1}, {x1, x1}, {x1, 0}},
                   {{x1, 0}, {x1, 0}}});
  for (WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so no figure of an earlier case can be left in the path.
    PathObject path(kPDFPath);
    PdfPathCall call;
    ASSERT_EQ(call.set(*path.obj, c.records), S_OK) << test::errorText(path.vo()).toStdString();
    EXPECT_TRUE(path->pathDataValid());
    EXPECT_EQ(path->storedPath().types, c.types);
    expectPoints(path->storedPath().points, inMM(c.points));
    expectPoints(outlineOf(path.vo()), inMM(c.outline));
  }
  EXPECT_NEAR(1 * kPt, 0.35277778f, 1e-7);
}

TEST(PdfPathObject, MoveToRecordsAloneDrawNothing) {
  PathObject path(kPDFPath);
  PdfPathCall call;
  PdfPathRecords r;
  r.moveTo(10, 10).moveTo(20, 20);
  // The call succeeds although nothing can be drawn. Only pathDataValid tells a caller that the
  // path has no line or curve.
  ASSERT_EQ(call.set(*path.obj, r), S_OK);
  EXPECT_FALSE(path->pathDataValid());
  QPainterPath outline;
  ASSERT_EQ(path->GetGraphicsPath(&outline), S_OK);
  EXPECT_TRUE(outline.isEmpty());
  // The values start at 1, so the zeros checked below must come from the call.
  double x = 1, y = 1, w = 1, h = 1;
  ASSERT_EQ(path->GetBoundingRectWithoutPen(&x, &y, &w, &h), S_OK);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// A stroked path is hit on its line only, a filled one inside, one without models nowhere.
TEST(PdfPathObject, AHitFollowsTheModelsOfStrokeAndFill) {
  struct Case {
    bool stroke, fill;
    char inside, onLine;
  };
  for (const Case& c : {Case{true, false, 0, 1}, Case{false, true, 1, 1}, Case{false, false, 0, 0}}) {
    // The trace number is 2 for stroke alone, 1 for fill alone and 0 for neither.
    SCOPED_TRACE(c.stroke * 2 + c.fill);
    PathObject path(kPDFPath);
    PdfPathCall call;
    PdfPathRecords r;
    r.rect(0, 0, 72, 72);  // 25.4 mm
    ASSERT_EQ(call.set(*path.obj, r), S_OK);
    unsigned short model = 1;
    unsigned int type = PixmapType_L08Expanded, value = 0xff;
    if (c.stroke) {
      ASSERT_EQ(path->SetStrokeColor(1, &model, &type, &value), S_OK);
    }
    if (c.fill) {
      ASSERT_EQ(path->SetFillColor(1, &model, &type, &value), S_OK);
    }
    // 9 is neither of the two answers, so a call that leaves the value unwritten fails the test.
    char inside = 9, onLine = 9;
    // The middle of the square, 12.7 mm away from each edge and so far outside the pen.
    ASSERT_EQ(path->HitObject(12.7, 12.7, 1, 1, &inside), S_OK);
    // The right edge lies at 25.4 mm and half the pen reaches back to 24.9 mm, so 25.2 mm is on
    // the line. It is also inside the square, which is why the filled path without a stroke is hit
    // here too.
    ASSERT_EQ(path->HitObject(25.2, 12.7, 1, 1, &onLine), S_OK);  // within the 1 mm pen
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(onLine, c.onLine);
  }
}

// Every refusal comes before the first point is converted, and the path stays as it was.
TEST(PdfPathObject, EmptyOrCutBuffersAndAMissingCallbackAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    PdfPathRecords records;
    bool callback;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", PdfPathRecords(), true});
  PdfPathRecords cut;
  cut.moveTo(0, 0).lineTo(5, 5);
  // Takes the last 4 bytes of the line-to record. The move-to before it is whole, so a walk that
  // converted points as it read them would have called the callback before it found the cut.
  cut.bytes().chop(4);
  cases.push_back({"the last record reaches past the buffer", cut, true});
  cases.push_back({"no callback", PdfPathRecords().moveTo(0, 0).lineTo(5, 5), false});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathObject path(kPDFPath);
    PdfPathCall call;
    // The object gets a valid path first, so there is something a refused call could damage.
    PdfPathRecords good;
    good.rect(0, 0, 10, 10);
    ASSERT_EQ(call.set(*path.obj, good), S_OK);
    const StoredPath before = path->storedPath();
    // Read after the valid path was set. An equal count after the refusal shows that the callback
    // was not asked for a single point.
    const int converted = call.callback->transforms;
    EXPECT_EQ(call.set(*path.obj, c.records, c.callback), E_FAIL);
    // The three refusals share this error number, so a caller cannot tell them apart by it.
    EXPECT_EQ(test::errorNumber(path.vo()), 6) << test::errorText(path.vo()).toStdString();
    EXPECT_EQ(call.callback->transforms, converted);
    EXPECT_EQ(path->storedPath(), before);
    EXPECT_TRUE(path->pathDataValid());
  }
}

// A path with a figure, a curve and a close, flatness 0.5.
void fillSample(CVectorPDFPath& path, PdfPathCall& call) {
  PdfPathRecords r;
  // Stores eight points: one for the move-to, three for the curve and four for the rectangle. The
  // close adds none, it only marks the end of the curve.
  r.moveTo(10, 10).curveTo(20, 40, 40, 40, 50, 10).close().rect(60, 0, 10, 10);
  ASSERT_EQ(call.set(path, r), S_OK);
  test::PdfPen pen;
  // Must differ from 0.25, the flatness an object ends with when the path reaches it without one.
  // Otherwise the tests could not tell whether the value was carried over.
  pen.state.m_flFlatness = 0.5f;
  ASSERT_EQ(path.SetGraphicState(pen.get()), S_OK);
}

QByteArray savedTag(CVectorPDFPath& path) {
  CBinFileArchiver a;
  a.Open(QStringLiteral("path.tag"), FileService_Memory, CFile::modeCreate | CFile::modeReadWrite);
  path.SaveTagObj(&a, VersionToSave_Current);
  // The position after saving is the length of the tag. It has to be read before the seek to the
  // start.
  const auto size = static_cast<UINT>(a.GetPosition());
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  a.Seek(0, 0);
  a.LoadBuffer(bytes.data(), size);
  a.Close();
  return bytes;
}

// The error number loading the bytes throws, 0 when they load.
int loadTag(CVectorPDFPath& path, const QByteArray& bytes) {
  return test::errorOf([&] {
    CBinFileArchiver a;
    a.Open(QStringLiteral("path.tag"), FileService_Memory, CFile::modeCreate | CFile::modeReadWrite);
    a.SaveBuffer(bytes.constData(), static_cast<UINT>(bytes.size()));
    // Saving leaves the position behind the bytes, and loading reads from the current position.
    a.Seek(0, 0);
    path.LoadTagObjFrom(&a, 0);
    a.Close();
  });
}

TEST(PdfPathObject, TagAndStreamFormsKeepTypesAndPointsAndOnlyTheTagTheFlatness) {
  PathObject path(kPDFPath);
  PdfPathCall call;
  fillSample(*path.obj, call);
  const StoredPath stored = path->storedPath();
  // Subtracting the size of an object without a path leaves what the path adds. The eight points
  // of the sample take 9 bytes each, one for the type and two floats, so 72 bytes besides the
  // outline.
  PathObject empty(kPDFPath);
  // The common record holds the outline points, 8 bytes each.
  EXPECT_EQ(path->GetSavedBytes() - empty->GetSavedBytes(), 9 * stored.types.size() + 8 * outlineOf(path.vo()).size());

  PathObject loaded(kPDFPath);
  ASSERT_EQ(loadTag(*loaded.obj, savedTag(*path.obj)), 0);
  EXPECT_EQ(loaded->storedPath(), stored);
  EXPECT_TRUE(loaded->pathDataValid());
  EXPECT_EQ(loaded->flatness(), 0.5f);

  // The stream form carries the points and their types but not the flatness: the target ends with
  // 0.25 although the source has 0.5.
  PathObject streamed(kPDFPath);
  ASSERT_EQ(path->CopyVecObjHandlerDataTo(streamed.vo()), S_OK);
  EXPECT_EQ(streamed->storedPath(), stored);
  EXPECT_TRUE(streamed->pathDataValid());
  EXPECT_EQ(streamed->flatness(), 0.25f);
}

TEST(PdfPathObject, DamagedStoredPathsAreRefusedOnLoading) {
  PathObject path(kPDFPath);
  PdfPathCall call;
  fillSample(*path.obj, call);
  const QByteArray good = savedTag(*path.obj);
  const auto n = static_cast<qsizetype>(path->storedPath().types.size());
  // Counted from the end, because the path's fields are the last of the tag and what comes before
  // them can vary in length. With eight points they take 9 + 72 = 81 bytes. A field added behind
  // them would shift every offset used here.
  const qsizetype fields = good.size() - (9 + 9 * n);  // flatness, count, validity, then the points
  // The count follows the 4 bytes of the flatness. The points stay as they are, so only the count
  // is wrong.
  const auto withCount = [&](std::int32_t count) {
    QByteArray b = good;
    std::memcpy(b.data() + fields + 4, &count, 4);
    return b;
  };
  // Each point is its type byte and then two floats. For point 3 the byte lies at 9 + 27 = 36
  // bytes from the start of the fields.
  const auto withType = [&](qsizetype point, char type) {
    QByteArray b = good;
    b[fields + 9 + 9 * point] = type;
    return b;
  };
  // In the sample, points 1 to 3 are the curve. Type 2 is none of 0, 1 and 3, and 0x43 is a curve
  // point with the bit 0x40 added. Making point 3 a line end leaves points 1 and 2 as a curve that
  // lacks its end.
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"a count past the record", withCount(static_cast<std::int32_t>(n + 1000))},
      {"a negative count", withCount(-1)},
      {"a type outside the set", withType(1, 2)},
      {"an unknown bit", withType(1, 0x43)},
      {"a curve of two points", withType(3, 1)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    PathObject target(kPDFPath);
    EXPECT_EQ(loadTag(*target.obj, bytes), vector::err::SectionMissing);
  }
  // 0x23 is a curve point with the bit 0x20 added, which loading accepts, unlike 0x40 above.
  PathObject target(kPDFPath);
  EXPECT_EQ(loadTag(*target.obj, withType(1, 0x23)), 0) << "the marker bit is of the set";
}

// Three runs of one PDF text object, fonts of their own, models one after another.
TEST(PdfTextData, RunsTakeTheWholeStringTheirPenFontAndModelsAndThePageFrame) {
  Loose<CVectorText> text(kText);
  FontRecord sans, serif;
  sans.height = -16;
  serif.height = -32;
  // The sizes are in bytes and include the ending zero: 15 characters and the zero make 32 bytes,
  // 16 and the zero make 34.
  std::memcpy(sans.face, u"Liberation Sans", 32);
  std::memcpy(serif.face, u"Liberation Serif", 34);
  const FontRecord fonts[3] = {sans, serif, sans};
  std::vector<_SimpleTextStyleStruct> styles(3);
  std::vector<test::PdfPen> pens(3);
  std::vector<_SimpleGraphicStateStruct> states;
  for (int i = 0; i < 3; ++i) {
    styles[i] = {};
    // The style holds only a pointer to the font record, so fonts must outlive every call of set.
    styles[i].m_pbyLogFont = reinterpret_cast<unsigned char*>(const_cast<FontRecord*>(&fonts[i]));
    styles[i].m_uiSizeOfLogFont = sizeof(FontRecord);
    pens[i].state.m_dbStrokeWidth = i + 1;
    states.push_back(*pens[i].get());
  }
  // The runs take their entries from the shared arrays one after another. Run 0 takes fill entry
  // 0, run 1 takes none and run 2 takes entries 1 and 2. The single stroke entry belongs to run 1.
  const unsigned int strokeCounts[3] = {0, 1, 0}, fillCounts[3] = {1, 0, 2};
  const unsigned int strokeValues[1] = {200}, fillValues[3] = {10, 20, 30};
  const _EPixmapType strokeTypes[1] = {PixmapType_L08Compressed};
  const _EPixmapType fillTypes[3] = {PixmapType_L08Compressed, PixmapType_L08Compressed, PixmapType_TrCCompressed};
  const unsigned short strokeModels[1] = {4}, fillModels[3] = {1, 2, 3};
  const double matrix[6] = {1, 0, 0, 1, 5, 7};
  const QString string = QStringLiteral("Veyra");
  // Only the total of the fill entries varies. The counts per run always add up to 3, so 2 is too
  // few and 3 fits.
  const auto set = [&](unsigned int allFill) {
    return text->SetPDFTextData(string, 3, styles.data(), states.data(), strokeCounts, fillCounts, 1, strokeValues,
                                strokeTypes, strokeModels, allFill, fillValues, fillTypes, fillModels, matrix);
  };
  EXPECT_EQ(set(2), E_FAIL) << "the fill entries of run 2 reach past the two given";
  EXPECT_TRUE(text->runs().empty());

  ASSERT_EQ(set(3), S_OK) << test::errorText(text.vo()).toStdString();
  const std::vector<CTextRun> runs = text->runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(text->text(), string);
  EXPECT_EQ(text->currentRun(), 0);
  // Model numbers by run, as the counts 1, 0 and 2 share out the models 1, 2 and 3.
  const std::vector<std::vector<unsigned short>> fills = {{1}, {}, {2, 3}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, string);
    EXPECT_EQ(runs[i].matrix, (std::array<double, 6>{1, 0, 0, 1, 5, 7}));
    EXPECT_EQ(runs[i].fontRecord().height, fonts[i].height);
    // The height is converted from 96 to 72 units per inch and its sign dropped: -16 gives 12 and
    // -32 gives 24.
    EXPECT_EQ(runs[i].size, std::abs(MulDiv(fonts[i].height, 72, 96)));
    EXPECT_EQ(runs[i].pen.strokeWidth, i + 1);
    EXPECT_EQ(runs[i].fill.numbers, fills[i]);
  }
  EXPECT_EQ(runs[1].stroke.numbers, std::vector<unsigned short>{4});
  EXPECT_EQ(runs[1].stroke.colours, std::vector<unsigned int>{200});
  EXPECT_EQ(runs[2].fill.colours, (std::vector<unsigned int>{20, 30}));
  // The outline is the whole 210 by 297 page, not the extent of the text, and the matrix does not
  // move it.
  EXPECT_EQ(outlineOf(text.vo()), (std::vector<PointF>{{0, 0}, {0, 297}, {210, 297}, {210, 0}}));
  ComPtr<ITextObjectSink> sink;
  EXPECT_EQ(queryInterface(text.vo(), &sink), S_OK);
}

}  // namespace
}  // namespace veyra::vector_tools
