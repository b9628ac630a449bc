/*
 * Follows a component's failure from the throw to whoever reads it. Exceptions caught at an
 * interface method, in comGuard or in a constructor become records in the object's error store or
 * a CVeyraException, and VEYRA_CHECK turns a failed result back into an exception, with the
 * callee's newest record if there is one. Failed creations leave no object to ask, so their record
 * travels apart from any callee and the order of calls decides who gets it. Many checks compare
 * source lines, so throwKind and the one-line helpers store __LINE__ on the very line that throws
 * or catches, and moving code between lines can break them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/out_param.h"
#include "framework/qv_error.h"
#include "platform/com_creation.h"

namespace qv_error_test {

namespace {

// Adds nothing to CQVErrorImpl, so the store tests see the behaviour of the store alone.
class CThing : public ComObject<CThing, CQVErrorImpl> {};

// What a component method throws in the boundary tests.
enum class Throw { Nothing, Veyra, OutOfMemory, Foreign, Int };
int veyraThrowLine = 0;

// Throws on demand for the boundary, guard, constructor and creation tests. Only Throw::Nothing
// returns; the other cases leave by exception, which is why none of them needs a break.
void throwKind(Throw kind) {
  switch (kind) {
    case Throw::Nothing: return;
    // The assignment and the throw share one line so that veyraThrowLine equals the line the macro
    // records. Split over two lines, the comparisons with veyraThrowLine would be off by one.
    case Throw::Veyra: veyraThrowLine = __LINE__; VEYRA_THROW_TEXT(4711, QStringLiteral("pattern.ziz"));
    case Throw::OutOfMemory: throw std::bad_alloc();
    case Throw::Foreign: throw std::runtime_error("foreign");
    case Throw::Int: throw 42;
  }
}

// A component method at an interface boundary; the catch clause is on runLine.
class CBoundary : public ComObject<CBoundary, CQVErrorImpl> {
 public:
  // clang-format off
  HRESULT Run(Throw kind) { VEYRA_COM_TRY throwKind(kind); return S_OK; VEYRA_COM_CATCH(*this) } static constexpr int runLine = __LINE__;
  // clang-format on
};

// Removes the newest record from the store, so a test that wants errorCount with the record still
// in place must ask before calling this. On an empty store the expectation fails and a default
// record comes back.
_QVComError takeRecord(CQVErrorImpl& store) {
  _QVComError r;
  EXPECT_EQ(store.GetAllInfo(&r), S_OK);
  return r;
}

}  // namespace

TEST(ErrorStore, RecordsComeBackNewestFirstAndAreTaken) {
  auto thing = makeComObject<CThing>();
  thing->AddError(10, 1, "a.cpp");
  thing->AddError(20, 2, "b.cpp");
  _QVComError r;
  ASSERT_EQ(thing->GetAllInfo(&r), S_OK);
  EXPECT_EQ(r.inErrNumber, 20);
  EXPECT_EQ(r.inSourceLineNumber, 2);
  EXPECT_STREQ(r.szSourceFileName, "b.cpp");
  ASSERT_EQ(thing->GetAllInfo(&r), S_OK);
  EXPECT_EQ(r.inErrNumber, 10);
  EXPECT_STREQ(r.szSourceFileName, "a.cpp");
  // The -1 is a marker: the third read finds the store empty, answers E_POINTER and must leave the
  // caller's record untouched.
  r.inErrNumber = -1;
  EXPECT_EQ(thing->GetAllInfo(&r), E_POINTER);
  EXPECT_EQ(r.inErrNumber, -1) << "nothing written when the store is empty";
}

TEST(ErrorStore, GetErrorLeavesTheRecord) {
  auto thing = makeComObject<CThing>();
  int number = -1;
  EXPECT_EQ(thing->GetError(&number), E_POINTER);
  EXPECT_EQ(number, -1);

  thing->AddError(CVeyraException::OutOfMemory, 5, "x.cpp");
  ASSERT_EQ(thing->GetError(&number), S_OK);
  EXPECT_EQ(number, 1);
  // A null pointer gives the same E_POINTER as an empty store. It has to be refused before a
  // record is taken, or the takeRecord below would find nothing.
  EXPECT_EQ(thing->GetError(nullptr), E_POINTER);
  EXPECT_EQ(thing->GetAllInfo(nullptr), E_POINTER);
  EXPECT_EQ(takeRecord(*thing).inErrNumber, 1) << "neither call removed the record";
}

TEST(ErrorStore, PlainRecordHasOnlyNumberLineAndFile) {
  auto thing = makeComObject<CThing>();
  thing->AddError(12, 34, "file.cpp");
  const _QVComError r = takeRecord(*thing);
  EXPECT_EQ(r.inFileExceptionCause, 0);
  EXPECT_EQ(r.inModuleNumber, 0);
  EXPECT_TRUE(r.bstrLangIndependant.isNull());
  EXPECT_EQ(r.ainAdditionalInfo, (std::array<int, 5>{}));
}

TEST(ErrorStore, LongFileNameKeeps24Characters) {
  auto thing = makeComObject<CThing>();
  // Without a separator there is no path to strip, so only the length limit acts: of 26 letters
  // and 4 digits the first 24 characters remain, a to x, with the terminator at index 24.
  const char* path = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters, no separator
  ASSERT_EQ(std::strlen(path), 30u);
  thing->AddError(3, 1, path);
  const _QVComError r = takeRecord(*thing);
  EXPECT_STREQ(r.szSourceFileName, "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(r.szSourceFileName[24], '\0');
}

TEST(ErrorStore, SourceFileNameIsTheLastPathComponent) {
  struct Case {
    const char* path;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
      {"src/a\\b/c\\file.cpp", "file.cpp"},  // a slash, then later a backslash
      {"dir\\sub/file.cpp", "file.cpp"},
      {"src/framework/", ""},                 // ends with a separator
      {"/file.cpp", "/file.cpp"},             // the only separator is the first character
      {"\\file.cpp", "\\file.cpp"},
      {"file.cpp", "file.cpp"},
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_STREQ(GetSourceFileName(c.path), c.name) << c.path;
  // A null path gives an empty string, not null, so the result can be used as a C string without a
  // check.
  EXPECT_STREQ(GetSourceFileName(nullptr), "");
  const char* path = "a/b.cpp";
  // For "a/b.cpp" the name starts at offset 2. As the result points into the argument, it is valid
  // only as long as the path is.
  EXPECT_EQ(GetSourceFileName(path), path + 2) << "a pointer into the path itself";
}

TEST(ErrorStore, RecordKeepsTheTextOfAnExceptionThatIsGone) {
  auto thing = makeComObject<CThing>();
  {
    // The exception lives on the heap inside this block and is destroyed at the closing brace,
    // before any record is read. A record that merely pointed at its text would be dangling by
    // then.
    auto e = std::make_unique<CVeyraException>(4200, "dir/throwing.cpp", 77, QStringLiteral("Design 1.ziz"));
    e->setFileExceptionCause(5).setModuleNumber(1200).setAdditionalInfo(4, 9);
    // Added first, so it is the last of the three to come back; the two records of *e are read
    // before it.
    thing->AddErrorFromException(CVeyraException(4201, "x.cpp", 1));  // no text: stays null
    thing->AddErrorFromException(*e);
    thing->AddErrorFromException(*e);
  }

  _QVComError first = takeRecord(*thing);
  EXPECT_EQ(first.inErrNumber, 4200);
  EXPECT_EQ(first.inFileExceptionCause, 5);
  EXPECT_EQ(first.inModuleNumber, 1200);
  EXPECT_EQ(first.ainAdditionalInfo[4], 9);
  EXPECT_EQ(first.inSourceLineNumber, 77);
  EXPECT_STREQ(first.szSourceFileName, "throwing.cpp");
  ASSERT_EQ(first.bstrLangIndependant, QStringLiteral("Design 1.ziz"));

  // The caller's copy is its own: changing it leaves the record still in the store alone.
  first.bstrLangIndependant[0] = QLatin1Char('X');
  // The second record was made from the same exception as the first, so a text shared between them
  // would show the X written into the first copy.
  EXPECT_EQ(takeRecord(*thing).bstrLangIndependant, QStringLiteral("Design 1.ziz"));
  EXPECT_TRUE(takeRecord(*thing).bstrLangIndependant.isNull());
}

TEST(ErrorStore, EmptyTextStaysApartFromNullText) {
  auto thing = makeComObject<CThing>();
  // QString("") is empty but not null, unlike a default QString, and the store has to keep that
  // difference.
  thing->AddErrorFromException(CVeyraException(1, "x.cpp", 1, QString("")));
  const _QVComError r = takeRecord(*thing);
  EXPECT_FALSE(r.bstrLangIndependant.isNull());
  EXPECT_TRUE(r.bstrLangIndependant.isEmpty());
}

TEST(ErrorStore, ObjectDestroyedWithRecordsLeftFreesThem) {
  auto thing = makeComObject<CThing>();
  for (int i = 0; i < 100; ++i)
    thing->AddErrorFromException(CVeyraException(i, "x.cpp", i, QString(200, QLatin1Char('t'))));
  EXPECT_EQ(thing->errorCount(), 100u);
  thing.Reset();  // the leak checker of the sanitizer build sees any record left behind
}

TEST(CatchConvention, InterfaceMethodTurnsEveryExceptionIntoARecord) {
  struct Case {
    Throw kind;
    int number;
    bool atCatch;  // the record names the catch clause rather than the throw site
  };
  // Only the component's own exception brings its file and line along. The others carry no
  // position, so their record names the catch clause.
  const Case cases[] = {
      {Throw::Veyra, 4711, false},
      {Throw::OutOfMemory, CVeyraException::OutOfMemory, true},
      {Throw::Foreign, CVeyraException::Unexpected, true},
      {Throw::Int, CVeyraException::Unexpected, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // A new object for each case keeps the count below at exactly one record.
    auto obj = makeComObject<CBoundary>();
    EXPECT_EQ(obj->Run(c.kind), E_FAIL);
    ASSERT_EQ(obj->errorCount(), 1u);
    const _QVComError r = takeRecord(*obj);
    EXPECT_EQ(r.inErrNumber, c.number);
    EXPECT_STREQ(r.szSourceFileName, "qv_error_test.cpp");
    // Run stands on a single line together with runLine, so that constant is also the line of its
    // catch clause.
    EXPECT_EQ(r.inSourceLineNumber, c.atCatch ? CBoundary::runLine : veyraThrowLine);
    if (c.kind == Throw::Veyra) {
      EXPECT_EQ(r.bstrLangIndependant, QStringLiteral("pattern.ziz"));
    }
  }
  auto obj = makeComObject<CBoundary>();
  EXPECT_EQ(obj->Run(Throw::Nothing), S_OK);
  EXPECT_EQ(obj->errorCount(), 0u);
}

// Helpers that serve several methods guard them with comGuard, under a name of their own;
// conversion layers rethrow with one number of their own, out of memory staying 1.
TEST(CatchConvention, GuardAndRethrowFollowTheSameMapping) {
  struct Case {
    Throw kind;
    int guarded;   // number recorded by comGuard
    int rethrown;  // number rethrown with replaceWith 4600
  };
  // Out of memory keeps number 1 on both ways. A component's 4711 is recorded unchanged by the
  // guard but becomes 4600 when rethrown, as do the foreign exceptions.
  const Case cases[] = {
      {Throw::Veyra, 4711, 4600},
      {Throw::OutOfMemory, CVeyraException::OutOfMemory, CVeyraException::OutOfMemory},
      {Throw::Foreign, CVeyraException::Unexpected, 4600},
      {Throw::Int, CVeyraException::Unexpected, 4600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guarded);
    auto obj = makeComObject<CThing>();
    EXPECT_EQ(veyra::comGuard(*obj, "Helper", 17, [&] { throwKind(c.kind); }), E_FAIL);
    const _QVComError r = takeRecord(*obj);
    EXPECT_EQ(r.inErrNumber, c.guarded);
    if (c.kind != Throw::Veyra) {
      EXPECT_STREQ(r.szSourceFileName, "Helper");
      EXPECT_EQ(r.inSourceLineNumber, 17);
    }
    try {
      // The inner handler calls rethrowAsVeyraException while the original exception is still
      // being handled; the outer one receives what that call throws.
      try {
        throwKind(c.kind);
      } catch (...) {
        veyra::rethrowAsVeyraException("ColorConv", 5, 4600);
      }
      ADD_FAILURE() << "nothing rethrown";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), c.rethrown);
    }
  }
  auto obj = makeComObject<CThing>();
  EXPECT_EQ(veyra::comGuard(*obj, "Helper", 1, [] {}), S_OK);
  // A body that returns a result has it passed on unchanged, S_FALSE included, while a body
  // without one counts as S_OK.
  EXPECT_EQ(veyra::comGuard(*obj, "Helper", 1, [] { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(obj->errorCount(), 0u);
}

namespace {
// Number of Member objects alive now, not of those ever built: the destructor counts down again.
int builtMembers = 0;
struct Member {
  Member() { ++builtMembers; }
  ~Member() { --builtMembers; }
};

// Its constructor fails halfway. member_ is complete when the initializer of other_ throws, so it
// is destroyed before the handler of the function try block runs. That handler cannot swallow the
// exception: the language rethrows at its end.
class CBuilt {
 public:
  // The comma expression calls throwKind first and yields 0 for other_ if it returns.
  explicit CBuilt(Throw kind) try : member_(), other_((throwKind(kind), 0)) {}
  VEYRA_CTOR_CATCH static constexpr int catchLine = __LINE__;

 private:
  // Members are built in the order of their declaration, so member_ has to stay above other_; the
  // other way round nothing would be built when the throw comes.
  Member member_;
  int other_;
};
}  // namespace

TEST(CatchConvention, ConstructorRethrowsAsVeyraExceptionAfterDestroyingMembers) {
  struct Case {
    Throw kind;
    int number;
  };
  for (const Case c : {Case{Throw::OutOfMemory, 1}, Case{Throw::Foreign, 3}, Case{Throw::Int, 3}}) {
    try {
      CBuilt built(c.kind);
      ADD_FAILURE() << "no exception";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), c.number);
      EXPECT_STREQ(e.sourceFile(), "qv_error_test.cpp");
      EXPECT_EQ(e.line(), CBuilt::catchLine);
    }
    EXPECT_EQ(builtMembers, 0);
  }
  try {
    CBuilt built(Throw::Veyra);
    ADD_FAILURE() << "no exception";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4711) << "passed on as it is";
    EXPECT_EQ(e.line(), veyraThrowLine);
  }
  EXPECT_EQ(builtMembers, 0);
  // This object lives until the end of the test, so its member is still counted in the next line.
  CBuilt fine(Throw::Nothing);
  EXPECT_EQ(builtMembers, 1);
}

namespace {
// A callee without an error store.
class CPlain : public ComObject<CPlain, IUnknown> {};

// Runs VEYRA_CHECK and returns a copy of the exception, so that tests can look at its fields after
// the handler has ended. If nothing is thrown the test is marked as failed and a placeholder with
// number 0 is returned.
CVeyraException caught(HRESULT hr, IUnknown* callee) {
  try {
    VEYRA_CHECK(hr, callee);
  } catch (const CVeyraException& e) {
    return e;
  }
  ADD_FAILURE() << "no exception";
  return CVeyraException(0, "", 0);
}
}  // namespace

TEST(MakeException, CarriesTheCalleesNewestRecord) {
  auto callee = makeComObject<CThing>();
  callee->AddError(10, 1, "old.cpp");
  callee->AddErrorFromException(
      CVeyraException(4350, "observer.cpp", 99, QStringLiteral("text")).setAdditionalInfo(1, 8));
  // The check takes record 4350, the newest, with its own file and line; record 10 stays behind,
  // which is the count of 1 below.
  const CVeyraException e = caught(E_FAIL, callee.Get());
  EXPECT_EQ(e.errNumber(), 4350);
  EXPECT_STREQ(e.sourceFile(), "observer.cpp");
  EXPECT_EQ(e.line(), 99);
  EXPECT_EQ(e.text(), QStringLiteral("text"));
  EXPECT_EQ(e.additionalInfo()[1], 8);
  EXPECT_EQ(e.hresult(), E_FAIL);
  EXPECT_EQ(callee->errorCount(), 1u) << "the record moved into the exception";
}

TEST(MakeException, WithoutARecordNamesTheCallAndItsResult) {
  auto empty = makeComObject<CThing>();
  auto plain = makeComObject<CPlain>();
  struct Case {
    HRESULT hr;
    IUnknown* callee;
    int number;
  };
  // An empty store, a callee without a store and no callee at all end the same way: the number
  // follows from the result alone, 1 for E_OUTOFMEMORY and 3 for the rest, and the result itself
  // is kept in additionalInfo()[0].
  const Case cases[] = {
      {E_FAIL, empty.Get(), CVeyraException::Unexpected},
      {E_OUTOFMEMORY, empty.Get(), CVeyraException::OutOfMemory},
      {E_INVALIDARG, plain.Get(), CVeyraException::Unexpected},
      {E_FAIL, nullptr, CVeyraException::Unexpected},
  };
  for (const Case& c : cases) {
    const CVeyraException e = caught(c.hr, c.callee);
    EXPECT_EQ(e.errNumber(), c.number);
    EXPECT_EQ(e.additionalInfo()[0], c.hr);
    EXPECT_EQ(e.hresult(), c.hr);
    EXPECT_STREQ(e.sourceFile(), "qv_error_test.cpp");
    EXPECT_GT(e.line(), 0);
  }
  // S_FALSE is a success code, so the check lets it pass.
  EXPECT_NO_THROW(VEYRA_CHECK(S_FALSE, empty.Get()));
}

TEST(ErrorStore, ConcurrentWritersAndReadersLoseNothing) {
  auto thing = makeComObject<CThing>();
  constexpr int threads = 8;
  constexpr int perThread = 2000;
  // Sized before the threads start and never resized while they run; each thread appends only to
  // its own list, so the lists need no lock.
  std::vector<std::vector<int>> taken(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) {
        // Gives each record a number of its own: thread 3 at i = 5 writes 6005, and all threads
        // together cover 0 to 15999.
        thing->AddError(t * perThread + i, i, "worker.cpp");
        if (i % 2) {  // half the threads' calls also read one record back
          _QVComError r;
          if (thing->GetAllInfo(&r) == S_OK) taken[t].push_back(r.inErrNumber);
        }
      }
    });
  for (auto& w : workers) w.join();

  std::multiset<int> seen;
  for (const auto& list : taken) seen.insert(list.begin(), list.end());
  _QVComError r;
  // Collects what the threads left in the store. A thread may have taken records of another one,
  // so only the total can be compared.
  while (thing->GetAllInfo(&r) == S_OK) {
    EXPECT_STREQ(r.szSourceFileName, "worker.cpp");
    seen.insert(r.inErrNumber);
  }
  // 16000 numbers, none twice, the lowest 0 and the highest 15999: together these checks prove
  // that every record written was read exactly once.
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(threads * perThread));
  EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), seen.size()) << "no record twice";
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), threads * perThread - 1);
}

namespace {
// A class whose construction throws, or whose final construction answers a code.
Throw g_constructionThrows = Throw::Nothing;
HRESULT g_finalConstruction = S_OK;
class CMade : public ComObject<CMade, CQVErrorImpl> {
 public:
  // The constructor takes no argument, so create() hands over the kind of failure through the
  // global.
  CMade() { throwKind(g_constructionThrows); }
  HRESULT finalConstruct() { return g_finalConstruction; }
};

// Sets both globals on every call, so no setting of an earlier creation carries over. It releases
// what was made and checks that a pointer is handed out exactly when the result is a success.
HRESULT create(Throw kind, HRESULT finalConstruction = S_OK) {
  g_constructionThrows = kind;
  g_finalConstruction = finalConstruction;
  IQVError* made = nullptr;
  const HRESULT hr = createComObject<CMade>(iid_of<IQVError>(), reinterpret_cast<void**>(&made));
  if (made) made->Release();
  EXPECT_EQ(SUCCEEDED(hr), made != nullptr);
  return hr;
}
}  // namespace

// Every class factory answers a failure one way, and the caller that turns the failed
// creation into an exception goes on with the failure's own record.
TEST(Creation, AFailedCreationAnswersOneWayAndHandsItsRecordToTheCaller) {
  struct Case {
    Throw kind;
    HRESULT hr;
    int number;
  };
  const Case cases[] = {
      {Throw::Veyra, E_FAIL, 4711},
      {Throw::OutOfMemory, E_OUTOFMEMORY, CVeyraException::OutOfMemory},
      {Throw::Foreign, E_FAIL, CVeyraException::Unexpected},
      {Throw::Int, E_FAIL, CVeyraException::Unexpected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const HRESULT hr = create(c.kind);
    EXPECT_EQ(hr, c.hr);
    // The failed creation left no object, hence the null callee. This has to come directly after
    // create(), as the record is handed over only once.
    const CVeyraException e = caught(hr, nullptr);
    EXPECT_EQ(e.errNumber(), c.number);
    EXPECT_EQ(e.hresult(), c.hr);
    if (c.kind == Throw::Veyra) {
      EXPECT_EQ(e.line(), veyraThrowLine) << "the record of the failure, not of the caller";
      EXPECT_EQ(e.text(), QStringLiteral("pattern.ziz"));
    } else {
      EXPECT_STREQ(e.sourceFile(), "qv_error_test.cpp");
    }
  }
}

TEST(Creation, AFinalConstructionPassesItsCodeOnAndAKeptFailureNeverOutlivesItsCreation) {
  // Nothing is thrown here; the code returned by finalConstruct reaches the caller as it is.
  EXPECT_EQ(create(Throw::Nothing, E_UNEXPECTED), E_UNEXPECTED);
  EXPECT_EQ(create(Throw::Nothing), S_OK);

  // The caller of a failed creation takes the failure once; a later failure of another
  // call without a callee, or after a creation that succeeded, is the plain error 3.
  ASSERT_EQ(create(Throw::Veyra), E_FAIL);
  EXPECT_EQ(caught(E_FAIL, nullptr).errNumber(), 4711);
  EXPECT_EQ(caught(E_FAIL, nullptr).errNumber(), CVeyraException::Unexpected);
  ASSERT_EQ(create(Throw::Veyra), E_FAIL);
  // The successful creation drops the 4711 kept from the one before, so the failure checked next
  // is plain error 3.
  EXPECT_EQ(create(Throw::Nothing), S_OK);
  EXPECT_EQ(caught(E_FAIL, nullptr).errNumber(), CVeyraException::Unexpected);
  ASSERT_EQ(create(Throw::Veyra), E_FAIL);
  // The kept failure belongs to E_FAIL, so E_INVALIDARG does not match it and gets error 3. The
  // mismatch also discards it, which is why the E_FAIL after it finds nothing either.
  EXPECT_EQ(caught(E_INVALIDARG, nullptr).errNumber(), CVeyraException::Unexpected) << "another call's code";
  EXPECT_EQ(caught(E_FAIL, nullptr).errNumber(), CVeyraException::Unexpected) << "forgotten with the other call";
}

// A getter's out-parameter: error 7 at the line that handed the value out.
TEST(OutParameter, AMissingOneIsError7AtTheCallingLine) {
  int value = 0;
  veyra::put(&value, 5);
  EXPECT_EQ(value, 5);
  int* none = nullptr;
  int line = 0;
  try {
    // The comma makes the assignment run before the call and keeps both on one line. The variable
    // is declared outside the try block so that the handler can read it.
    line = __LINE__, veyra::put(none, 5);
    ADD_FAILURE() << "nothing thrown";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), CVeyraException::NullPointer);
    EXPECT_STREQ(e.sourceFile(), "qv_error_test.cpp");
    EXPECT_EQ(e.line(), line);
  }
}

// The one-line getters: putOut records error 7 at the getter's line and answers E_FAIL;
// putOrPointer answers E_POINTER and records nothing.
TEST(OutParameter, OneLineGettersAnswerAsTheirEnvelopes) {
  auto thing = makeComObject<CThing>();
  QString text;
  EXPECT_EQ(veyra::putOut(*thing, &text, QStringLiteral("kept")), S_OK);
  EXPECT_EQ(text, QStringLiteral("kept"));
  QString* none = nullptr;
  // The + 1 stands for the line directly below, so the putOut call must follow at once; even a
  // comment put between the two would break the comparison.
  const int line = __LINE__ + 1;
  EXPECT_EQ(veyra::putOut(*thing, none, text), E_FAIL);
  _QVComError record{};
  ASSERT_EQ(thing->GetAllInfo(&record), S_OK);
  EXPECT_EQ(record.inErrNumber, CVeyraException::NullPointer);
  EXPECT_STREQ(record.szSourceFileName, "qv_error_test.cpp");
  EXPECT_EQ(record.inSourceLineNumber, line);

  long value = 0;
  EXPECT_EQ(veyra::putOrPointer(&value, 9L), S_OK);
  EXPECT_EQ(value, 9);
  // putOrPointer is given no object to record in, so the returned code is all the caller learns.
  EXPECT_EQ(veyra::putOrPointer(static_cast<long*>(nullptr), 9L), E_POINTER);
}

}  // namespace qv_error_test
