// The layout print file: what the archiver writes compared byte for byte with bytes built from
// the format's tables (header tag, colouring, texture map and text bodies), its "MM" twin, the
// header's errors, short files, text lengths the body cannot hold, and what reading creates.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstring>

#include "framework/veyra_exception.h"
#include "plugins/print/colouring_preview/layout_file.h"
#include "plugins/print/colouring_preview/print_texmap_obj.h"
#include "plugins/print/colouring_preview/print_text_obj.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "qualmont_fixture.h"
#include "tagfile/header_archiver.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

// Values in the order of the file's mark.
class Bytes {
 public:
  explicit Bytes(bool big = false) : big_(big) {}
  // The type sets the width in the file, so it is named where a literal would mislead:
  // put<short>(100) writes two bytes, put(100) four.
  template <class T>
  Bytes& put(T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof b);
    // The bytes come in the machine's own order, so the expected data is right only on a
    // little-endian machine.
    if (big_) std::reverse(b, b + sizeof b);
    data.append(reinterpret_cast<const char*>(b), sizeof b);
    return *this;
  }
  // Appended as given, even for the big-endian mark.
  Bytes& raw(const QByteArray& b) {
    data.append(b);
    return *this;
  }
  // The head takes 14 bytes: three shorts and an 8-byte length. The length counts only the body
  // after it, so tag(40, 4) is followed by a single int32.
  Bytes& tag(short sub, std::uint64_t length) { return put<short>(25384).put<short>(sub).put<short>(100).put(length); }
  // 2 + 4 * 8 = 34 bytes, which is the whole body of a texture map and the start of the other two
  // kinds.
  Bytes& base(double l, double t, double r, double b) { return put<short>(100).put(l).put(t).put(r).put(b); }
  QByteArray data;

 private:
  bool big_;
};

// The default font record: -16, weight 400, character set 1, quality 4, "Arial" (in UTF-16
// little-endian whatever the mark: the record is kept byte for byte).
QByteArray defaultFontBytes() {
  Bytes f;
  // The record comes to 92 bytes: five numbers of 4, the 8 single bytes and a face name of 64.
  f.put<std::int32_t>(-16).put<std::int32_t>(0).put<std::int32_t>(0).put<std::int32_t>(0).put<std::int32_t>(400);
  f.raw(QByteArray("\0\0\0\x01\0\0\x04\0", 8));
  QByteArray face(64, '\0');
  const char* arial = "Arial";
  // Only the even bytes are set; the odd ones stay zero as the high halves of the UTF-16 units.
  for (int i = 0; i < 5; ++i) face[2 * i] = arial[i];
  f.raw(face);
  return f.data;
}

QByteArray expectedTags(bool big) {
  Bytes b(big);
  // The first tag holds the number of object records that follow.
  b.tag(40, 4).put<std::int32_t>(3);
  // 43 = 34 for the base, 1 for the bool and 4 for each of the two numbers.
  b.tag(20, 43).base(1, 2, 61, 42).put<bool>(true).put<std::int32_t>(0).put<std::int32_t>(3);
  b.tag(30, 34).base(5.5, 6.25, 100, 80);
  // 148 = 34 for the base, 12 for colour, alignment and antialiasing, 92 for the font, 4 for the
  // text length and 6 for the text.
  b.tag(10, 148).base(10, 20, 30, 40);
  b.put<std::uint32_t>(0x00336699).put<std::uint32_t>(1).put<std::int32_t>(0).raw(defaultFontBytes());
  // Three letters are stored with length 6: one byte for each letter, then as many zero bytes.
  b.put<std::int32_t>(6).raw(QByteArray("abc\0\0\0", 6));
  return b.data;
}

class LayoutFile : public QualmontTest {
 protected:
  void SetUp() override {
    QualmontTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("page.lpf"));
    context.design = design.Get();
    // The two resolutions differ so that a reader mixing them up would be noticed.
    context.resX = 300;
    context.resY = 600;
  }

  // One object of each kind with settings that show in the bytes.
  std::vector<std::unique_ptr<CPrintObject>> threeObjects() {
    std::vector<std::unique_ptr<CPrintObject>> list;
    auto colouring = std::make_unique<CPrintVaritintObj>(0, design.Get(), nullptr);
    VaritintSettings s = colouring->GetSettings();
    s.bothSides = true;
    s.fillWithRepeats = 0;
    s.imageMode = VaritintImage_JobSize;
    colouring->SetSettings(s);
    setRect(*colouring, 1, 2, 61, 42);
    auto texmap = std::make_unique<CPrintTexMapObj>(1, nullptr);
    setRect(*texmap, 5.5, 6.25, 100, 80);
    auto text = std::make_unique<CPrintTextObj>(2);
    setRect(*text, 10, 20, 30, 40);
    text->SetText(QStringLiteral("abc"));
    text->SetTextColor(0x00336699);
    // Alignment and antialiasing are neighbours in the record; the values 1 and 0 would show it if
    // they were swapped.
    text->SetAlignment(1);
    text->SetAntialiased(0);
    list.push_back(std::move(colouring));
    list.push_back(std::move(texmap));
    list.push_back(std::move(text));
    return list;
  }
  static void setRect(CPrintObject& o, double l, double t, double r, double b) {
    CPageRect& p = o.GetPageRect();
    p.Left = l, p.Top = t, p.Right = r, p.Bottom = b;
  }
  void write(const std::vector<std::unique_ptr<CPrintObject>>& list) {
    // The writer gets borrowed pointers, so the list has to outlive the call.
    std::vector<CPrintObject*> raw;
    for (const auto& o : list) raw.push_back(o.get());
    WriteLayoutFile(archiver, path, raw);
  }
  QByteArray fileBytes() const {
    QFile f(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void writeBytes(const QByteArray& b) {
    // The file is flushed and closed when f goes out of scope, so a read that follows sees all the
    // bytes.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
  }
  // The read's error number, 0 without one.
  int read() {
    // Only CVeyraException becomes a number; another exception goes on to the test framework and
    // fails the test.
    try {
      ReadLayoutFile(archiver, path, context, &objects);
      return 0;
    } catch (const CVeyraException& e) {
      return e.errNumber();
    }
  }
  // Takes the 112 bytes before the first tag from a real file, so the tests build only the tags.
  // It overwrites the file at path, so it has to be called before the test's own bytes are
  // written; as an argument of writeBytes it is.
  QByteArray header() {
    write(threeObjects());
    return fileBytes().left(112);
  }

  QTemporaryDir dir;
  QString path;
  CHeaderBinFileArchiver archiver;
  LayoutReadContext context;
  std::vector<std::unique_ptr<CPrintObject>> objects;
};

TEST_F(LayoutFile, OneObjectOfEachKindIsWrittenAsTheTablesSay) {
  write(threeObjects());
  const QByteArray bytes = fileBytes();
  ASSERT_GE(bytes.size(), 112);
  EXPECT_EQ(bytes.left(2), QByteArray("II"));
  // Compared as hex so that a failure prints readable bytes. Of the header only the mark is
  // checked.
  EXPECT_EQ(bytes.mid(112).toHex(' '), expectedTags(false).toHex(' '));
}

TEST_F(LayoutFile, AnEmptyTextIsWrittenWithLength142AndAnEmptyPageWritesNoFile) {
  std::vector<std::unique_ptr<CPrintObject>> none;
  write(none);
  EXPECT_FALSE(QFile::exists(path));
  std::vector<std::unique_ptr<CPrintObject>> one;
  one.push_back(std::make_unique<CPrintTextObj>(0));
  write(one);
  // Skips the header and the count tag, 14 + 4 = 18 bytes, to reach the text's own tag.
  const QByteArray tag = fileBytes().mid(112 + 18);
  Bytes expected;
  // 142 is the 148 of the text "abc" less its 6 bytes of text.
  expected.tag(10, 142);
  EXPECT_EQ(tag.left(14).toHex(' '), expected.data.toHex(' '));
  EXPECT_EQ(tag.size(), 14 + 142);
}

TEST_F(LayoutFile, ARoundTripAndTheMMTwinGiveTheSameKindsRectanglesAndSettings) {
  const QByteArray ii = header();
  QByteArray mm = ii;
  mm[0] = 'M', mm[1] = 'M';
  // Besides the mark, only the two-byte values at 2, 24 and 26 are turned round; the rest of the
  // header stays as written.
  for (const int at : {2, 24, 26}) std::swap(mm[at], mm[at + 1]);
  for (const QByteArray& file : {ii + expectedTags(false), mm + expectedTags(true)}) {
    writeBytes(file);
    // Without this the second file could pass on objects left by the first.
    objects.clear();
    ASSERT_EQ(read(), 0);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetKind(), PrintObjectKind_Varitint);
    EXPECT_EQ(objects[1]->GetKind(), PrintObjectKind_TexMap);
    EXPECT_EQ(objects[2]->GetKind(), PrintObjectKind_Text);
    const auto& colouring = static_cast<CPrintVaritintObj&>(*objects[0]);
    EXPECT_TRUE(colouring.GetSettings().bothSides);
    EXPECT_EQ(colouring.GetSettings().fillWithRepeats, 0);
    EXPECT_EQ(colouring.GetSettings().imageMode, VaritintImage_JobSize);
    EXPECT_EQ(colouring.GetSettings().showBlocks, 0);
    // The records hold neither a design nor a resolution: the design here, and ResX and ResY
    // below, come from the read context.
    EXPECT_EQ(colouring.Pattern(), design.Get());
    EXPECT_TRUE(colouring.GetReRender());
    EXPECT_EQ(objects[1]->Pattern(), nullptr);
    const CPageRect& r = objects[1]->GetPageRect();
    EXPECT_EQ(r.Left, 5.5);
    EXPECT_EQ(r.Top, 6.25);
    EXPECT_EQ(r.Right, 100);
    EXPECT_EQ(r.Bottom, 80);
    EXPECT_EQ(r.ResX, 300);
    EXPECT_EQ(r.ResY, 600);
    const auto& text = static_cast<CPrintTextObj&>(*objects[2]);
    EXPECT_EQ(text.GetText(), QStringLiteral("abc"));
    EXPECT_EQ(text.GetTextColor(), 0x00336699u);
    EXPECT_EQ(text.GetAlignment(), 1u);
    EXPECT_EQ(text.GetAntialiased(), 0);
    EXPECT_EQ(FontRecordFace(text.GetFont()), QStringLiteral("Arial"));
    EXPECT_EQ(text.GetFont().height, -16);
  }
}

TEST_F(LayoutFile, TheHeaderTagMissingOrOfAnotherVersionFailsAndLeavesTheListAlone) {
  const QByteArray h = header();
  // One object is put in beforehand, so that the size of 1 below shows that the failed read did
  // not touch the list.
  objects.push_back(std::make_unique<CPrintTextObj>(0));
  Bytes v101;
  // Built by hand because tag() always writes version 100.
  v101.put<short>(25384).put<short>(40).put<short>(101).put<std::uint64_t>(4).put<std::int32_t>(0);
  struct Case {
    QByteArray tags;
    // Version 101 gives 4132; no tag at all, or another kind of tag in first place, gives 4131.
    int error;
  } cases[] = {{v101.data, 4132}, {QByteArray(), 4131}, {Bytes().tag(30, 34).base(0, 0, 1, 1).data, 4131}};
  for (const Case& c : cases) {
    writeBytes(h + c.tags);
    EXPECT_EQ(read(), c.error);
    EXPECT_EQ(objects.size(), 1u);
    // The archiver has to be closed after a failure too, as the next case reads with the same one.
    EXPECT_FALSE(archiver.IsOpen());
  }
}

TEST_F(LayoutFile, FewerTagsThanAnnouncedEndWith4164AfterTheObjectsRead) {
  Bytes b;
  // Three are announced and two follow, so the third read meets the end of the file. Unlike a bad
  // header, this keeps the objects already read.
  b.tag(40, 4).put<std::int32_t>(3);
  b.tag(30, 34).base(0, 0, 10, 10);
  b.tag(30, 34).base(0, 0, 20, 20);
  writeBytes(header() + b.data);
  EXPECT_EQ(read(), 4164);
  EXPECT_EQ(objects.size(), 2u);
}

TEST_F(LayoutFile, ATextLengthTheBodyCannotHoldIs4164ForThatObject) {
  // A negative length, one 2 bytes more than the 6 there are, and the largest int, which would
  // overflow if something were added to it.
  for (const std::int32_t n : {-2, 8, 0x7FFFFFFF}) {
    Bytes b;
    b.tag(40, 4).put<std::int32_t>(2);
    b.tag(30, 34).base(0, 0, 10, 10);
    b.tag(10, 142 + 6).base(0, 0, 1, 1).put<std::uint32_t>(0).put<std::uint32_t>(0).put<std::int32_t>(1);
    b.raw(defaultFontBytes()).put<std::int32_t>(n).raw(QByteArray("abc\0\0\0", 6));
    writeBytes(header() + b.data);
    objects.clear();
    EXPECT_EQ(read(), 4164) << n;
    // The texture map read before the bad text stays in the list.
    EXPECT_EQ(objects.size(), 1u) << n;
  }
}

TEST_F(LayoutFile, UnknownRecordsEndTheReadingAndZeroObjectsEmptyThePage) {
  Bytes b;
  b.tag(40, 4).put<std::int32_t>(3);
  b.tag(30, 34).base(0, 0, 10, 10);
  // No object kind has the number 50. Reading stops here without an error, so the valid record
  // after it is not read and one object remains of the three announced.
  b.tag(50, 34).base(0, 0, 10, 10);
  b.tag(30, 34).base(0, 0, 10, 10);
  writeBytes(header() + b.data);
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(objects.size(), 1u);

  // The list still holds the object from the first half, so this shows that a count of zero clears
  // it.
  writeBytes(header() + Bytes().tag(40, 4).put<std::int32_t>(0).data);
  ASSERT_EQ(read(), 0);
  EXPECT_TRUE(objects.empty());
}

TEST_F(LayoutFile, AColouringRecordWithoutADesignIsPassedOverByItsLength) {
  context.design = nullptr;
  // The objects are written with a design and only the reader lacks one. The two kinds after the
  // colouring come out right only if exactly its 43 bytes are skipped.
  write(threeObjects());
  ASSERT_EQ(read(), 0);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->GetKind(), PrintObjectKind_TexMap);
  EXPECT_EQ(objects[1]->GetKind(), PrintObjectKind_Text);
}

TEST_F(LayoutFile, ACharacterWithoutAn8BitFormEndsTheStoredText) {
  std::vector<std::unique_ptr<CPrintObject>> one;
  auto text = std::make_unique<CPrintTextObj>(0);
  text->SetText(QStringLiteral("Caf\u00e9 \u20ac1 \u4e2d!"));  // é and € have a form, 中 none
  one.push_back(std::move(text));
  write(one);
  ASSERT_EQ(read(), 0);
  ASSERT_EQ(objects.size(), 1u);
  // The text is cut at the first character without a form, not merely stripped of it: the "!" is
  // lost too, while the space before the cut stays.
  EXPECT_EQ(static_cast<CPrintTextObj&>(*objects[0]).GetText(), QStringLiteral("Caf\u00e9 \u20ac1 "));
}

}  // namespace
}  // namespace veyra::test
