// The text object's stored forms and the routing of its attribute methods to the current
// run: golden bytes of the tag form, the round trip with the font height rebuilt, the stream
// form, and the records that name more than they hold.
#include <gtest/gtest.h>

#include "platform/memory.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "plugins/edit/vectorbase/handler_stream.h"
#include "testsupport/record_bytes.h"

namespace veyra::vector_tools::text_tests {

using veyra::test::Bytes;

// Checks that a text object survives its two stored forms and that its attribute calls reach the
// current run. The storage tests fill one object from fill() and twoRuns(), save it, and either
// compare the end of the record with bytes built by hand in expectedFields() or load it into a
// second object. The routing tests pick a current run with setRuns, call the inherited attribute
// methods and read the result back from the runs. Text counts its OnChanged calls, so a test can
// tell an announced change from a silent one.
struct Text : CVectorText {
  int changes = 0;
  void OnChanged() override { ++changes; }
};

// Holds the object by a raw pointer and ends it with FinalDestroy, not delete. Don't copy an
// Owned: both copies would end the same object.
template <class T = Text>
struct Owned {
  T* obj = new T;
  ~Owned() { obj->FinalDestroy(); }
  T* operator->() const { return obj; }
};

FontRecord font(const QString& face, int weight, bool italic) {
  FontRecord f;
  f.weight = weight;
  f.italic = italic;
  f.height = -99;  // as a PDF record may bring it: never stored
  // The face has 32 units and a longer name is cut there, so a name of 32 or more would leave no
  // terminating zero.
  for (int i = 0; i < face.size() && i < 32; ++i) f.face[i] = face[i].unicode();
  return f;
}

// Run 0: "AB" in bold italic at 18 pt, dashed, one stroke model; run 1: a null string with
// two fill models.
std::vector<CTextRun> twoRuns() {
  CTextRun a;
  a.text = "AB";
  a.matrix = {1, 0, 0, 1, 7, 8};
  a.pen.dashes = {3, 2};
  // 18 pt in millimetres: 18 × 25.4 / 72 = 6.35.
  a.size = 6.35f;
  a.setFontRecord(font("Liberation Sans", 700, true));
  a.stroke = {1, {2}, {0xff}, {3}};
  CTextRun b;
  b.size = 3.0f;
  b.fill = {2, {4, 5}, {0x10, 0x20}, {1, 1}};
  return {a, b};
}

// The frame's five values all differ, so swapped fields show up in the bytes. Run 1 is made
// current so that the stored index isn't zero.
void fill(CVectorText& t) {
  t.setFrame({1, 2, 3, 4, 5});
  t.setTextOnly("AB");
  t.setLayout(1, true, false);
  t.setRuns(twoRuns(), 1);
}

// Spells out one run independently of the code that saves it. Of the pen only the dashes are a
// parameter; the other pen values are literals, so changing them in twoRuns() means changing them
// here too.
void runBytes(Bytes& b, const QString& text, const std::array<double, 6>& m, const std::vector<float>& dashes,
              float size, int height, const FontRecord& f, const vector::ModelList& stroke,
              const vector::ModelList& fill) {
  b.v(std::int32_t(100)).v(std::int32_t(text.size()));
  for (QChar c : text) b.u16(c.unicode());
  for (double d : m) b.f64(d);
  b.v(std::int32_t(0)).v(std::int32_t(0)).v(std::int32_t(0)).v(std::int32_t(0)).f64(1.0).f64(10.0).f32(0.25f).f32(0);
  b.v(std::int32_t(dashes.size()));
  for (float d : dashes) b.f32(d);
  b.f32(0).f32(0).v(std::int32_t(0)).f32(1).f32(100).f32(0).u32(0).u32(0).f32(size);
  (void)height;
  // The font record starts at its width. The height goes into no byte, which is why loading has to
  // rebuild it from the size.
  b.v(f.width).v(f.escapement).v(f.orientation).v(f.weight);
  for (std::uint8_t x :
       {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily})
    b.v(x);
  // The whole face array is written whatever the name's length: 32 units, 64 bytes.
  for (char16_t c : f.face) b.u16(c);
  for (const vector::ModelList* l : {&stroke, &fill}) {
    // One count, then three parallel arrays, so an entry costs 2 + 4 + 4 = 10 bytes and an empty
    // list just its 4-byte count.
    b.u32(l->count());
    for (auto n : l->numbers) b.u16(n);
    for (auto c : l->colours) b.u32(c);
    for (auto t : l->pixmapTypes) b.v(t);
  }
}

QByteArray expectedFields() {
  Bytes b(true);
  for (double d : {1.0, 2.0, 3.0, 4.0, 5.0}) b.f64(d);
  // Text length and units, alignment, then anti-aliasing and frame mode as one byte each, matching
  // setLayout(1, true, false).
  b.v(std::int32_t(2)).u16('A').u16('B').v(std::int32_t(1)).v(std::uint8_t(1)).v(std::uint8_t(0));
  // The current run comes before the run count; the patched offsets further down rely on this
  // order.
  b.v(std::int32_t(1)).u32(2);
  const auto runs = twoRuns();
  for (const CTextRun& r : runs)
    runBytes(b, r.text, r.matrix, r.pen.dashes, r.size, 0, r.fontRecord(), r.stroke, r.fill);
  return b.data();
}

QByteArray savedRecord(vector::CVectorObject* o) {
  // ASSERT_EQ returns without a value, so it sits in a void lambda; this function returns the
  // bytes and couldn't hold it directly.
  return veyra::test::written(
      true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->SaveTagObj_COM(a, VersionToSave_Current), S_OK); });
}

std::uint64_t recordBytes(vector::CVectorObject* o) {
  std::uint64_t n = 0;
  EXPECT_EQ(o->GetDeepSavedBytes_COM(&n, VersionToSave_Current), S_OK);
  return n;
}

TEST(TextObject, TheSizeRoundsHalfAwayFromZeroIntoTheFontHeightAndBack) {
  struct Case {
    int a, b, c, product;
  };
  // Halves move away from zero: 3 / 2 = 1.5 gives 2 and -1.5 gives -2, where plain integer
  // division would give 1 and -1. -13 × 72 / 96 = -9.75 gives -10.
  for (const Case& k : {Case{3, 1, 2, 2}, Case{-3, 1, 2, -2}, Case{-13, 72, 96, -10}, Case{18, 96, 72, 24}})
    EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.product) << k.a << " " << k.b << " " << k.c;
  EXPECT_EQ(FontHeightForSize(6.35f), -24);  // 18 pt
  EXPECT_EQ(SizeForFontHeight(-13), 10.0f);
  // 10 mm is 28.35 pt, taken as 28, and 28 × 96 / 72 = 37.3 gives 37. Converting straight to
  // pixels would give 37.8 and so 38.
  EXPECT_EQ(FontHeightForSize(10.0f), -37);  // 28 pt: a PDF run comes back with another height
}

TEST(TextObject, TheTagFormWritesTheFieldsAndRunsAtTheirLengths) {
  Owned<CVectorText> text;
  Owned<CShape<kBox>> bare;  // the common record alone
  fill(*text.obj);
  const QByteArray fields = expectedFields();
  // 58 fixed bytes are 40 for the frame, 4 for the text length, 4 for the alignment, 2 flags and 4
  // each for the current run and the run count. Each run adds 232 fixed bytes, then 2 per text
  // unit, 4 per dash and 10 per model entry.
  EXPECT_EQ(fields.size(), 58 + 2 * 2 + (232 + 2 * 2 + 4 * 2 + 10) + (232 + 20));
  EXPECT_EQ(recordBytes(text.obj), recordBytes(bare.obj) + std::uint64_t(fields.size()));
  const QByteArray bytes = savedRecord(text.obj);
  // The text's own fields end the record, after the common part. Hex keeps a mismatch readable.
  EXPECT_EQ(bytes.right(fields.size()).toHex(), fields.toHex());
}

TEST(TextObject, LoadingGivesBackEveryFieldWithTheHeightRebuiltFromTheSize) {
  Owned<CVectorText> text, back;
  fill(*text.obj);
  const QByteArray bytes = savedRecord(text.obj);
  veyra::test::reading(bytes, true, [&](CBinFileArchiver* a) { ASSERT_EQ(back->LoadTagObj_COM(a), S_OK); });
  EXPECT_EQ(back->frame(), (TextFrame{1, 2, 3, 4, 5}));
  EXPECT_EQ(back->text(), "AB");
  EXPECT_EQ(back->alignment(), 1);
  EXPECT_TRUE(back->antiAlias());
  EXPECT_FALSE(back->frameMode());
  EXPECT_EQ(back->currentRun(), 1);
  const auto runs = back->runs(), want = twoRuns();
  // Has to stop the test on a mismatch, since the loop indexes both runs.
  ASSERT_EQ(runs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // A null and an empty QString compare equal, so this doesn't tell them apart for run 1; the
    // stream test checks isNull.
    EXPECT_EQ(runs[i].text, want[i].text);
    EXPECT_EQ(runs[i].matrix, want[i].matrix);
    EXPECT_EQ(runs[i].pen, want[i].pen);
    EXPECT_EQ(runs[i].size, want[i].size);
    EXPECT_EQ(runs[i].stroke, want[i].stroke);
    EXPECT_EQ(runs[i].fill, want[i].fill);
    EXPECT_EQ(runs[i].fontRecord().weight, want[i].fontRecord().weight);
    // The -99 from font() must not come back: run 0 has 6.35 mm and so gets -24.
    EXPECT_EQ(runs[i].fontRecord().height, FontHeightForSize(want[i].size));
  }
  EXPECT_EQ(QString::fromUtf16(runs[0].fontRecord().face), "Liberation Sans");
  // Saving the loaded object again also covers stored fields that have no check of their own
  // above.
  EXPECT_EQ(savedRecord(back.obj), bytes);
}

// Offsets into the saved record of the two-run object, from its end.
struct Patch {
  const char* what;
  int fromEnd;  // where the 32-bit value starts, counted back from the record's end
  std::uint32_t value;
  int error;  // 0: loads
};

TEST(TextObject, CountsBeyondTheRecordAreRefusedAndACurrentRunPastTheRunsIsNone) {
  const int tail = int(expectedFields().size());
  // The fields before the runs take 58 + 4 bytes with the two letters, and the run count is the
  // last 4 of them, so it starts 58 bytes into the fields.
  const int runs = tail - (58 + 4 - 4);  // the run count, after the current run
  // The text length follows the 40 bytes of the frame, and the current run lies 4 bytes before the
  // run count. With two runs the valid indices are 0 and 1, so 2 is the first one past the end.
  for (const Patch& p : {Patch{"run count", runs, 3, 4136}, Patch{"run count huge", runs, 0x40000000, 4136},
                         Patch{"text length", tail - 40, 0x7FFFFFF0, 4136}, Patch{"current run", runs + 4, 2, 0}}) {
    Owned<CVectorText> text, back;
    fill(*text.obj);
    QByteArray bytes = savedRecord(text.obj);
    std::memcpy(bytes.data() + bytes.size() - p.fromEnd, &p.value, 4);
    EXPECT_EQ(veyra::test::loadError(*back.obj, bytes, true), p.error) << p.what;
    if (p.error == 0) {
      EXPECT_EQ(back->currentRun(), -1) << p.what;
    }
  }
}

TEST(TextObject, TheStreamFormCarriesANullStringAndTheRuns) {
  Owned<CVectorText> text, back;
  fill(*text.obj);
  // Replaces the object's text alone; run 0 keeps its "AB", as checked below.
  text->setTextOnly(QString());
  auto stream = makeComObject<vector::HandlerDataStream>();
  ASSERT_EQ(text->SetVecObjHandlerDataIntoStream(stream.Get()), S_OK);
  // Writing leaves the position at the end, so the stream is rewound before it is read.
  ASSERT_EQ(stream->Seek(0), S_OK);
  ASSERT_EQ(back->GetVecObjHandlerDataFromStream(stream.Get()), S_OK);
  EXPECT_TRUE(back->text().isNull());
  EXPECT_EQ(back->frame(), (TextFrame{1, 2, 3, 4, 5}));
  EXPECT_EQ(back->currentRun(), 1);
  const auto runs = back->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "AB");
  EXPECT_TRUE(runs[1].text.isNull());
  EXPECT_EQ(runs[0].style.font, twoRuns()[0].style.font);  // the font record's bytes unchanged
  EXPECT_EQ(runs[1].fill, twoRuns()[1].fill);
}

// Without a current run the values land in the object itself and can still be read back, but
// OnChanged isn't called.
TEST(TextObject, PenAttributesGoToTheCurrentRunAndOnlyThenAreAnnounced) {
  for (const bool withRun : {false, true}) {
    Owned<> text;
    if (withRun) text->setRuns(twoRuns(), 0);
    ASSERT_EQ(text->SetVectorStrokeWidth(600.0), S_OK);
    double width = 0;
    text->GetVectorStrokeWidth(&width);
    EXPECT_EQ(width, 600.0) << withRun;
    EXPECT_EQ(text->changes, withRun ? 1 : 0);
    // The pattern ends at its zero entry: of the four values 3 and 2 are kept, and the 5 behind
    // the zero is dropped.
    const float dashes[] = {3, 2, 0, 5};
    ASSERT_EQ(text->SetDashPattern(1, dashes, 4), S_OK);
    float offset = 0, *values = nullptr;
    int length = 0;
    text->GetDashPattern(&offset, &values, &length);
    ASSERT_EQ(length, 2);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 2);
    CoTaskMemFree(values);
    const int before = text->changes;
    // Two values now, but equal to the pattern as stored after the cut, so nothing is announced.
    text->SetDashPattern(1, dashes, 2);  // the same pattern again
    EXPECT_EQ(text->changes, before);
    if (withRun) {
      EXPECT_EQ(text->runs()[0].pen.strokeWidth, 600.0);
    }
  }
}

TEST(TextObject, ModelsAndMatrixOfARunStayWithTheRun) {
  Owned<> text;
  text->setRuns(twoRuns(), 0);
  text->SetTransformationMatrix(2, 0, 0, 2, 1, 1);
  double m[6] = {};
  text->GetTransformationMatrixArray(m);
  EXPECT_EQ(m[0], 2);
  // Passing the runs back unchanged just moves the current index.
  text->setRuns(text->runs(), 1);
  text->GetTransformationMatrixArray(m);
  EXPECT_EQ(m[0], 1);  // run 1 keeps its own
  text->setRuns(text->runs(), 0);
  char found = 0, multiple = 0;
  ASSERT_EQ(text->DeselectModel(2, &found, &multiple), S_OK);
  EXPECT_EQ(text->runs()[0].stroke.count(), 0u);  // its only stroke entry
  unsigned short count = 9, *models = nullptr;
  unsigned int *types = nullptr, *values = nullptr;
  text->setRuns(text->runs(), 1);
  ASSERT_EQ(text->GetFillColor(&count, &models, &types, &values), S_OK);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(models[1], 5);
  for (void* p : {(void*)models, (void*)types, (void*)values}) CoTaskMemFree(p);
}

TEST(TextObject, ModelQueriesAnswerForTheCurrentRunBeyondTheFirst) {
  Owned<> text;
  text->setRuns(twoRuns(), 0);
  unsigned short own = 9;
  unsigned int type = 1, value = 0xff;
  // The qualified call skips the override, which would send the colour to the current run.
  text->CVectorObject::SetFillColor(1, &own, &type, &value);  // the object's list alone
  struct Case {
    int current;
    unsigned short model, package;
    char found;
  };
  // Run 0 gives the object's answer; run 1 of two answers by its own lists, in the package.
  for (const Case& c :
       {Case{0, 9, 0, 1}, Case{0, 4, 0, 0}, Case{1, 9, 0, 0}, Case{1, 5, 0, 1}, Case{1, 2, 0, 0}, Case{1, 5, 3, 0}}) {
    text->setRuns(text->runs(), c.current);
    // Starts at 7, which no case expects, so an answer that was never written fails.
    char found = 7, multiple = 0, touchFit = 0;
    ASSERT_EQ(text->IsThisVectorInModel(c.model, c.package, &found, &multiple, &touchFit), S_OK);
    EXPECT_EQ(found, c.found) << c.current << " " << c.model << " " << c.package;
  }
}

TEST(TextObject, SelectedAndAddListModelsGoToTheCurrentRun) {
  Owned<> text;
  text->setRuns(twoRuns(), 1);
  unsigned short seven = 7, addList[2] = {3, 4};
  ASSERT_EQ(text->SetSelectedFillModels(1, &seven), S_OK);
  ASSERT_EQ(text->SetFillModelsForAddList(nullptr, 2, addList), S_OK);
  const CTextRun run = text->runs()[1];
  EXPECT_EQ(run.fill.numbers, std::vector<std::uint16_t>{7});
  // Only the numbers are replaced: one entry now, while selected keeps the 2 from twoRuns().
  EXPECT_EQ(run.fill.selected, 2u);  // the run's count stays
  EXPECT_EQ(run.addFillModels, (std::vector<unsigned short>{3, 4}));
  EXPECT_TRUE(text->runs()[0].addFillModels.empty());
  unsigned short count = 0, *models = nullptr;
  ASSERT_EQ(text->GetSelectedFillModels(&count, &models), S_OK);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(models[0], 7);
  CoTaskMemFree(models);
  // Without a current run the object's own list answers.
  text->setRuns(text->runs(), -1);
  unsigned short ownCount = 9, *own = nullptr;
  ASSERT_EQ(text->GetSelectedFillModels(&count, &models), S_OK);
  ASSERT_EQ(text->CVectorObject::GetSelectedFillModels(&ownCount, &own), S_OK);
  EXPECT_EQ(count, ownCount);
  CoTaskMemFree(models);
  CoTaskMemFree(own);
}

}  // namespace veyra::vector_tools::text_tests
