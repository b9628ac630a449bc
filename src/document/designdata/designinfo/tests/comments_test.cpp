// The descriptive texts of a design: the setter rule, the copy, and the tag in its 64-bit,
// 32-bit and 3.00 forms in both byte orders.
#include <gtest/gtest.h>

#include "design_info_fixture.h"
#include "document/designdata/designinfo/comments.h"
#include "document/models/final_destroy_ptr.h"
#include "platform/class_table.h"
#include "tagfile/date_and_time.h"

using namespace designdata_test;
using veyra::designdata::CComments;

namespace {

CFinalDestroyPtr<IComments> makeComments() {
  ComPtr<IComments> c = createInstance<IComments>(CLSID_Comments);
  EXPECT_TRUE(c);
  return CFinalDestroyPtr<IComments>(c);
}

QString text(IComments* c, HRESULT (IComments::*get)(QString*)) {
  QString s;
  EXPECT_EQ((c->*get)(&s), S_OK);
  return s;
}

const QString kOrder35 = QStringLiteral("ORDER-0123456789-ABCDEFGHIJ-klmnopq");  // 35 units
const QString kXmp = QStringLiteral("<x:xmpmeta/>");

void fill(IComments* c) {
  c->SetOrder(kOrder35);
  c->SetCustomer(QStringLiteral("Tessuti Lario"));
  c->SetDate(QStringLiteral("03-Mar-2026"));
  c->SetDesign(QStringLiteral("Paisley blue"));
  c->SetChartRemarks(QStringLiteral("chart"));
  c->SetRemarks(QStringLiteral("line 1\r\nline 2"));
  c->SetXMPDesignInfo(kXmp);
}

// The 64-bit body as the object writes it for fill().
Bytes wideBody(bool intel, int version = 102) {
  const QString remarks = QStringLiteral("line 1\r\nline 2");
  Bytes b(intel);
  b.utf16(kOrder35, 10).utf16(QStringLiteral("Tessuti Lario"), 20).utf16(QStringLiteral("03-Mar-2026"), 20);
  b.utf16(QStringLiteral("Paisley blue"), 10).utf16(QStringLiteral("chart"), 120);
  b.v(std::int32_t(remarks.size())).utf16(remarks, int(remarks.size()));
  if (version > 100) b.v(std::int32_t(kXmp.size())).utf16(kXmp, int(kXmp.size()));
  if (version > 101)
    b.utf16(kOrder35, 30).utf16(QStringLiteral("Tessuti Lario"), 30).utf16(QStringLiteral("Paisley blue"), 30);
  return b;
}

QByteArray tag(bool intel, short main, short version, const Bytes& body) {
  return Bytes(intel).head(main, 20, version, body.size()).raw(body.data()).data();
}

}  // namespace

TEST(Comments, TheWideTagHoldsShortAndLongFieldsAndReadsBackTheLongOnes) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    auto c = makeComments();
    fill(c.get());
    const Bytes body = wideBody(intel);
    EXPECT_EQ(body.size(), 548 + 2 * 14 + 2 * 12);
    EXPECT_EQ(savedTag(c.get(), intel), tag(intel, 16984, 102, body));

    auto back = makeComments();
    ASSERT_EQ(loadTag(back.get(), tag(intel, 16984, 102, body), intel), 0);
    EXPECT_EQ(text(back.get(), &IComments::GetOrder), kOrder35.left(30));
    EXPECT_EQ(text(back.get(), &IComments::GetDesign), QStringLiteral("Paisley blue"));
    EXPECT_EQ(text(back.get(), &IComments::GetXMPDesignInfo), kXmp);
    EXPECT_EQ(text(back.get(), &IComments::GetRemarks), QStringLiteral("line 1\r\nline 2"));
  }
}

TEST(Comments, OlderVersionsReadOnlyTheFieldsTheyHold) {
  struct Case {
    short version;
    QString order, xmp;
  } cases[] = {
      {100, kOrder35.left(10), QStringLiteral("")}, {101, kOrder35.left(10), kXmp}, {102, kOrder35.left(30), kXmp}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    auto c = makeComments();
    ASSERT_EQ(loadTag(c.get(), tag(false, 16984, k.version, wideBody(false, k.version)), false), 0);
    EXPECT_EQ(text(c.get(), &IComments::GetOrder), k.order);
    EXPECT_EQ(text(c.get(), &IComments::GetCustomer), QStringLiteral("Tessuti Lario"));
    EXPECT_EQ(text(c.get(), &IComments::GetDesign),
              k.version > 101 ? QStringLiteral("Paisley blue") : QStringLiteral("Paisley bl"));
    EXPECT_EQ(text(c.get(), &IComments::GetXMPDesignInfo).isEmpty(), k.xmp.isEmpty());
  }
}

TEST(Comments, TheThreeHundredFormIsTheWideBodyUnderItsOwnVersion) {
  auto c = makeComments();
  fill(c.get());
  EXPECT_EQ(savedTag(c.get(), true, VersionToSave_3_00), tag(true, 16984, 104, wideBody(true)));
}

TEST(Comments, TheNarrowFormWritesEightBitFieldsAndFlagsTextsWithoutOne) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    auto c = makeComments();
    c->SetOrder(QStringLiteral("Nr. 4711-ABCDEF"));
    c->SetCustomer(QStringLiteral("Café Müller"));
    c->SetDate(QStringLiteral("01-Jan-2026"));
    c->SetRemarks(QStringLiteral("a\nb"));
    Bytes body(intel);
    body.ansi("Nr. 4711-A", 10).ansi("Caf\xE9 M\xFCller", 20).ansi("01-Jan-2026", 20).zeros(10).zeros(120);
    body.v(std::int32_t(3)).ansi("a\nb", 3);
    const QByteArray expected = Bytes(intel).head(600, 20, 102, body.size()).raw(body.data()).data();
    EXPECT_EQ(savedTag(c.get(), intel, VersionToSave_Current, 0), expected);
    char flag = 1;
    EXPECT_EQ(c->IsErrStringConversion(&flag), S_OK);
    EXPECT_EQ(flag, 0);

    auto back = makeComments();
    ASSERT_EQ(loadTag(back.get(), expected, intel), 0);
    EXPECT_EQ(text(back.get(), &IComments::GetCustomer), QStringLiteral("Café Müller"));
    EXPECT_EQ(text(back.get(), &IComments::GetRemarks), QStringLiteral("a\r\nb"));
  }

  // A Greek letter has no 8-bit form: its field is written as zeros and the save goes on.
  auto c = makeComments();
  c->SetCustomer(QStringLiteral("Ωmega"));
  c->SetDate(QStringLiteral("x"));
  const QByteArray bytes = savedTag(c.get(), true, VersionToSave_Current, 0);
  EXPECT_EQ(bytes.size(), 10 + 184);
  EXPECT_EQ(bytes.mid(10 + 10, 20), QByteArray(20, '\0'));
  char flag = 0;
  c->IsErrStringConversion(&flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(bytes.mid(10 + 180, 4), QByteArray(4, '\0'));  // no remarks: R = 0, nothing behind
}

TEST(Comments, RemarksGetCarriageReturnsBeforeBareLineFeeds) {
  struct Case {
    QString stored, read;
  } cases[] = {{QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
               {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
               {QStringLiteral("\n"), QStringLiteral("\r\n")},
               {QStringLiteral("a\r\n\nb\n"), QStringLiteral("a\r\n\r\nb\r\n")},
               {QStringLiteral("\n\n\n\n"), QStringLiteral("\r\n\r\n\r\n\r\n")}};
  for (const Case& k : cases) EXPECT_EQ(veyra::designdata::withCarriageReturns(k.stored), k.read) << k.stored.size();
}

TEST(Comments, AnEmptyStoredDateBecomesToday) {
  Bytes body(true);
  body.zeros(360).v(std::int32_t(0)).v(std::int32_t(0)).zeros(180);
  auto c = makeComments();
  ASSERT_EQ(loadTag(c.get(), tag(true, 16984, 102, body), true), 0);
  EXPECT_EQ(text(c.get(), &IComments::GetDate), CDateAndTime::Format(std::time(nullptr), 2));
  EXPECT_EQ(text(c.get(), &IComments::GetOrder), QStringLiteral(""));
}

TEST(Comments, DamagedOrNewerTagsAreRefused) {
  Bytes tooLong(true);
  tooLong.zeros(360).v(std::int32_t(1000)).zeros(188);
  Bytes negative(true);
  negative.zeros(360).v(std::int32_t(-1)).zeros(188);
  struct Case {
    const char* what;
    QByteArray bytes;
    int error;
  } cases[] = {{"remarks beyond the body", tag(true, 16984, 102, tooLong), 4311},
               {"negative remarks length", tag(true, 16984, 102, negative), 4311},
               {"newer version", tag(true, 16984, 1000, wideBody(true)), 4133}};
  for (const Case& k : cases) {
    auto c = makeComments();
    EXPECT_EQ(loadTag(c.get(), k.bytes, true), k.error) << k.what;
  }
}

TEST(Comments, OnlyAChangedTextMarksTheDesignModified) {
  ObservedDesign d;
  auto c = makeComments();
  c->SetPattern(d.design.Get());
  EXPECT_EQ(c->SetOrder(QStringLiteral("A1")), S_OK);
  EXPECT_EQ(c->SetOrder(QStringLiteral("A1")), S_OK);
  EXPECT_EQ(c->SetOrder(QString()), S_OK);
  EXPECT_EQ(d.design->modified, 1);
  EXPECT_EQ(text(c.get(), &IComments::GetOrder), QStringLiteral("A1"));
  EXPECT_FALSE(text(c.get(), &IComments::GetRemarks).isNull());  // a new empty text, not null

  d.design->modifiedResult = E_FAIL;
  EXPECT_EQ(c->SetOrder(QStringLiteral("B2")), E_FAIL);
  EXPECT_EQ(text(c.get(), &IComments::GetOrder), QStringLiteral("B2"));
  c->Destroy();
  EXPECT_EQ(c->SetOrder(QStringLiteral("C3")), S_OK);  // no design any more
}

namespace {
class CFailingDate : public CComments {
 public:
  HRESULT SetDate(const QString&) override { return E_FAIL; }
};
}  // namespace

TEST(Comments, CopyStopsAtTheFirstFailure) {
  auto source = makeComments();
  fill(source.get());
  CFinalDestroyPtr<IComments> dest(ComPtr<IComments>(new CFailingDate));
  EXPECT_EQ(source->CopyTo(dest.get()), E_FAIL);
  EXPECT_EQ(text(dest.get(), &IComments::GetOrder), kOrder35);
  EXPECT_EQ(text(dest.get(), &IComments::GetCustomer), QStringLiteral("Tessuti Lario"));
  EXPECT_EQ(text(dest.get(), &IComments::GetDesign), QStringLiteral(""));
}
