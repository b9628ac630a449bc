// The numeric and text edit as the user meets it: typed keys filtered, values clamped on
// Enter, Tab and leaving the field, Up and Down stepping, the dialog told of each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <climits>
#include <random>
#include <type_traits>

#include "ui/widgets/number_text.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/veyra_step_edit.h"

namespace veyra::widgets {
namespace veyra_edit_test {
namespace {

// A shown, active window with the edit and a second field that can take the focus.
template <class Edit = CVeyraEdit>
struct EditWindow {
  // Declared first because both edits are built as its children; it owns them, so nothing here
  // deletes them.
  QDialog window;
  Edit* edit = new Edit(&window);
  QLineEdit* other = new QLineEdit(&window);

  // Focus events and focusWidget() need an active window, so the constructor waits for activation
  // before it gives the edit the focus.
  EditWindow() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
  }
  void numeric(int lo, int hi) {
    edit->SetEditMode(EditMode_Numeric);
    edit->SetMinRange(lo);
    edit->SetMaxRange(hi);
  }
  // Replaces the text as the user would: select all, then type.
  void type(const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
};

// An empty set lets everything through, in numeric mode too. A given set alone decides: numeric
// mode does not add the minus sign, so "-5" with a digit set becomes "5".
TEST(VeyraEdit, TypedCharactersPassTheCharacterSet) {
  struct Case {
    const char* set;
    _EVeyraEditMode mode;
    const char* typed;
    const char* shown;
  };
  for (const Case c :
       {Case{"", EditMode_Numeric, "a1-b", "a1-b"}, Case{"", EditMode_FreeText, "x y", "x y"},
        Case{"0123456789", EditMode_FreeText, "12a3", "123"}, Case{"0123456789", EditMode_Numeric, "-5", "5"},
        Case{"ab", EditMode_FreeText, "abcab", "abab"}}) {
    EditWindow w;
    w.edit->SetCharSet(QString::fromUtf8(c.set));
    w.edit->SetEditMode(c.mode);
    QTest::keyClicks(w.edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.shown)) << c.set << " / " << c.typed;
  }
}

TEST(VeyraEdit, ARefusedCharacterLeavesTheTextWithTheCaretAtItsEnd) {
  EditWindow w;
  w.edit->SetCharSet(QStringLiteral("0123456789"));
  QTest::keyClicks(w.edit, QStringLiteral("1234"));
  // Typing already left the caret at 4; moving it to 1 makes the 4 below the work of the refusal.
  w.edit->setCursorPosition(1);
  QTest::keyClicks(w.edit, QStringLiteral("x"));
  EXPECT_EQ(w.edit->text(), QStringLiteral("1234"));
  EXPECT_EQ(w.edit->cursorPosition(), 4);
  // A refused paste is refused whole.
  w.edit->insert(QStringLiteral("5z"));
  EXPECT_EQ(w.edit->text(), QStringLiteral("1234"));
}

// Enter reads the leading integer, clamps it and writes it back: "42abc" gives 42, and "abc"
// counts as 0. The range 10..1 acts as 1..10, so 15 becomes 10 and 0 becomes 1. Numbers too long
// for an int saturate, so 99999999999 ends at INT_MAX even in the full int range.
TEST(VeyraEdit, EnterClampsToTheRangeIncludingReversedAndSingleValueRanges) {
  struct Case {
    int lo, hi;
    const char* typed;
    const char* shown;
    int value;
  };
  for (const Case c :
       {Case{0, 100, "150", "100", 100}, Case{0, 100, "-4", "0", 0}, Case{0, 100, "42abc", "42", 42},
        Case{0, 100, "abc", "0", 0}, Case{10, 1, "15", "10", 10}, Case{10, 1, "0", "1", 1}, Case{10, 1, "5", "5", 5},
        Case{7, 7, "7", "7", 7}, Case{7, 7, "8", "7", 7}, Case{7, 7, "-3", "7", 7},
        Case{0, 100, "99999999999", "100", 100}, Case{-100, 0, "-99999999999", "-100", -100},
        Case{INT_MIN, INT_MAX, "99999999999", "2147483647", INT_MAX}}) {
    EditWindow w;
    w.numeric(c.lo, c.hi);
    w.type(QString::fromUtf8(c.typed));
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.shown)) << c.lo << ".." << c.hi << " " << c.typed;
    EXPECT_EQ(w.edit->GetValue(), c.value) << c.typed;
    EXPECT_EQ(w.edit->cursorPosition(), w.edit->text().size());
  }
}

// Up and Down move by a whole 1 whatever the decimals: 0.500 goes to 1.500 and is clamped to
// 1.000, and one Down from there gives 0.000.
TEST(VeyraEdit, DecimalModeStepsAndClampsWithItsDecimals) {
  EditWindow w;
  w.edit->SetEditMode(EditMode_Numeric);
  w.edit->UseForDouble(true, 3);
  w.edit->SetMinRangeDb(0.0);
  w.edit->SetMaxRangeDb(1.0);
  w.edit->SetValueDb(0.5);
  EXPECT_EQ(w.edit->text(), QStringLiteral("0.500"));
  QTest::keyClick(w.edit, Qt::Key_Up);
  EXPECT_EQ(w.edit->text(), QStringLiteral("1.000"));
  QTest::keyClick(w.edit, Qt::Key_Up);
  EXPECT_EQ(w.edit->text(), QStringLiteral("1.000"));
  QTest::keyClick(w.edit, Qt::Key_Down);
  EXPECT_EQ(w.edit->text(), QStringLiteral("0.000"));
  // The exponent counts: 0.25e1 is 2.5 and clamps to 1.000, while reading up to the e would give
  // 0.250.
  w.type(QStringLiteral("0.25e1"));
  QTest::keyClick(w.edit, Qt::Key_Return);
  EXPECT_EQ(w.edit->text(), QStringLiteral("1.000"));
  // setText does not finish the field, so each getter clamps as it reads. The decimal maximum of
  // 1.0 does not limit GetValue, which returns 2.
  w.edit->setText(QStringLiteral("2.7"));
  EXPECT_EQ(w.edit->GetValue(), 2) << "the integer prefix, clamped to the integer range";
  EXPECT_DOUBLE_EQ(w.edit->GetValueDb(), 1.0);
}

TEST(VeyraEdit, ValuesAreShownInTheFieldsFormat) {
  EditWindow w;
  w.numeric(0, 10);
  struct Case {
    double x;
    const char* shown;
  };
  for (const Case c :
       {Case{1.05, "1.05"}, Case{1.5, "1.5"}, Case{2.0, "2."}, Case{250.0, "250."}, Case{-0.25, "-0.25"}}) {
    w.edit->SetValueD(c.x);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.shown)) << c.x << " is shown unclamped";
  }
  for (const Case c : {Case{2.7, "2"}, Case{-2.7, "0"}, Case{1e300, "10"}, Case{-1e300, "0"}, Case{NAN, "0"}}) {
    w.edit->SetValueDb(c.x);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.shown)) << c.x << " truncated and clamped";
  }
  w.edit->SetValue(12);
  EXPECT_EQ(w.edit->text(), QStringLiteral("10"));
  w.edit->UseForDouble(true, 1);
  w.edit->SetValue(3);
  EXPECT_EQ(w.edit->text(), QStringLiteral("3.0"));
}

TEST(VeyraEdit, FreeTextModeKeepsItsTextAndHasNoValue) {
  // A new edit starts in free-text mode, so none is set. Numeric reading of this text would give
  // 150; the 0 from GetValue shows that the mode decides.
  EditWindow w;
  QTest::keyClicks(w.edit, QStringLiteral("150 mm"));
  w.edit->SetValue(5);
  w.edit->SetValueD(5);
  w.edit->SetValueDb(5);
  QTest::keyClick(w.edit, Qt::Key_Up);
  QTest::keyClick(w.edit, Qt::Key_Return);
  EXPECT_EQ(w.edit->text(), QStringLiteral("150 mm"));
  EXPECT_EQ(w.edit->GetValue(), 0);
  EXPECT_EQ(w.edit->GetValueDb(), 0.0);
  EXPECT_EQ(w.edit->toolTip(), QString());
}

// An empty field counts as 0, which the range 5..100 turns into 5; EnableEmpty(true) does not
// change that.
TEST(VeyraEdit, AnEmptyNumericFieldShowsTheClampedZeroWhenLeftWhateverEmptyIsAllowed) {
  for (const bool emptyAllowed : {false, true}) {
    EditWindow w;
    w.numeric(5, 100);
    w.edit->EnableEmpty(emptyAllowed);
    // Records the text at the moment of the call, since the text read afterwards cannot tell
    // whether finishing came before the handler.
    QString shownWhenTold;
    int told = 0;
    w.edit->setFocusLostHandler([&] {
      shownWhenTold = w.edit->text();
      ++told;
    });
    w.type(QStringLiteral("40"));
    w.type(QString());
    w.other->setFocus();
    EXPECT_EQ(w.edit->text(), QStringLiteral("5")) << emptyAllowed;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shownWhenTold, QStringLiteral("5")) << "told after finishing";
  }
}

// The handler is given the raw "150", and the field finishes to "100" whatever the answer. The
// answer decides about the focus: true keeps it, while false or no handler lets Tab move on.
TEST(VeyraEdit, TabIsToldAndAHandlerThatTakesItKeepsTheFocus) {
  struct Case {
    bool handler;
    bool answer;
    bool keepsFocus;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, false, false}}) {
    EditWindow w;
    w.numeric(0, 100);
    QString typed;
    if (c.handler)
      w.edit->setTabHandler([&](const QString& t) {
        typed = t;
        return c.answer;
      });
    w.type(QStringLiteral("150"));
    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_EQ(w.edit->text(), QStringLiteral("100"));
    EXPECT_EQ(QApplication::focusWidget() == w.edit, c.keepsFocus) << c.handler << c.answer;
    if (c.handler) {
      EXPECT_EQ(typed, QStringLiteral("150")) << "the text as typed, before finishing";
    }
  }
}

// The handler gets the text as typed and the field is then finished, so the second press, the
// keypad's Enter with its own key code, already reports 100.
TEST(VeyraEdit, EnterAndEscapeAreToldAndStayInTheField) {
  EditWindow w;
  w.numeric(0, 100);
  auto* ok = new QPushButton(QStringLiteral("OK"), &w.window);
  // A Return that reached the dialog would press this default button, and accept would hide the
  // window.
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &w.window, &QDialog::accept);
  QStringList told;
  w.edit->setEnterHandler([&](const QString& typed) { told << QStringLiteral("enter ") + typed; });
  w.edit->setEscapeHandler([&] { told << QStringLiteral("escape ") + w.edit->text(); });
  w.type(QStringLiteral("250"));
  QTest::keyClick(w.edit, Qt::Key_Return);
  QTest::keyClick(w.edit, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(w.edit, Qt::Key_Escape);
  EXPECT_EQ(told, (QStringList{"enter 250", "enter 100", "escape 100"}));
  EXPECT_TRUE(w.window.isVisible()) << "neither the default button nor Escape ended the dialog";
  EXPECT_EQ(w.window.result(), 0);
}

// A field steps when its arrows are on, it is enabled and writable, and it counts as numeric. Free
// text counts as numeric once its set is the digits or the numeric style is on. Rows two to five
// each change one condition of the first row.
TEST(VeyraEdit, ArrowKeysStepOnlyAnEditableNumericField) {
  struct Case {
    _EVeyraEditMode mode;
    bool arrows, readOnly, enabled, digitsOnly, style;
    const char* shown;
  };
  for (const Case c : {Case{EditMode_Numeric, true, false, true, false, false, "11"},
                       Case{EditMode_Numeric, false, false, true, false, false, "10"},
                       Case{EditMode_Numeric, true, true, true, false, false, "10"},
                       Case{EditMode_Numeric, true, false, false, false, false, "10"},
                       Case{EditMode_FreeText, true, false, true, false, false, "10"},
                       Case{EditMode_FreeText, true, false, true, true, false, "11"},
                       Case{EditMode_FreeText, true, false, true, false, true, "11"}}) {
    EditWindow w;
    w.edit->SetEditMode(c.mode);
    w.edit->UseArrowKeys(c.arrows);
    if (c.digitsOnly) w.edit->SetCharSet(QStringLiteral("0123456789"));
    w.edit->setNumericStyle(c.style);
    w.edit->setText(QStringLiteral("10"));
    w.edit->setReadOnly(c.readOnly);
    w.edit->setEnabled(c.enabled);
    QTest::keyClick(w.edit, Qt::Key_Up);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.shown))
        << c.mode << c.arrows << c.readOnly << c.enabled << c.digitsOnly << c.style;
  }
}

// Up at the largest int and Down at the smallest stay there.
template <class Edit>
void stepPastTheIntLimits(EditWindow<Edit>& w) {
  // The range is as wide as int itself, so the step past the end has to be held without computing
  // INT_MAX + 1, which is undefined for int.
  w.numeric(INT_MIN, INT_MAX);
  w.edit->SetValue(INT_MAX);
  QTest::keyClick(w.edit, Qt::Key_Up);
  EXPECT_EQ(w.edit->GetValue(), INT_MAX);
  w.edit->SetValue(INT_MIN);
  QTest::keyClick(w.edit, Qt::Key_Down);
  EXPECT_EQ(w.edit->GetValue(), INT_MIN);
}

TEST(VeyraEdit, SteppingAtTheIntLimitsClampsInsteadOfWrapping) {
  EditWindow w;
  stepPastTheIntLimits(w);
}

// In free-text mode the edit leaves the dialog's tooltip alone, even when given a unit. Once
// numeric it writes its own from range and unit; made read-only or free text again, it clears the
// tooltip and the dialog's text does not return.
TEST(VeyraEdit, TheTooltipShowsTheRangeOfAnEditableNumericField) {
  EditWindow w;
  w.edit->setToolTip(QStringLiteral("the dialog's own"));
  w.edit->SetToolTipUnit(QStringLiteral("mm"));
  EXPECT_EQ(w.edit->toolTip(), QStringLiteral("the dialog's own"));
  w.numeric(2, 40);
  EXPECT_EQ(w.edit->toolTip(), QStringLiteral("2 ... 40 mm"));
  w.edit->UseForDouble(true, 1);
  // The minimum 2 came from SetMinRange and appears as 2.0 below, so the integer setters feed the
  // decimal range too.
  w.edit->SetMaxRangeDb(12.5);
  EXPECT_EQ(w.edit->toolTip(), QStringLiteral("2.0 ... 12.5 mm"));
  w.edit->setReadOnly(true);
  EXPECT_EQ(w.edit->toolTip(), QString());
  w.edit->setReadOnly(false);
  w.edit->SetToolTipUnit(QString());
  EXPECT_EQ(w.edit->toolTip(), QStringLiteral("2.0 ... 12.5"));
  w.edit->SetEditMode(EditMode_FreeText);
  EXPECT_EQ(w.edit->toolTip(), QString());
}

// The results are those of stepping by 5 first and then cutting toward zero to a multiple: 12 down
// is 7 and gives 5, -3 up is 2 and gives 0, -3 down is -8 and gives -5. Return cuts without
// stepping, so -12 becomes -10.
TEST(VeyraStepEdit, StepsAndFinishesToMultiplesOfTheStep) {
  struct Case {
    const char* text;
    Qt::Key key;  // Qt::Key_Return finishes
    const char* shown;
  };
  for (const Case c : {Case{"12", Qt::Key_Up, "15"}, Case{"12", Qt::Key_Down, "5"}, Case{"-3", Qt::Key_Up, "0"},
                       Case{"-3", Qt::Key_Down, "-5"}, Case{"12", Qt::Key_Return, "10"},
                       Case{"-12", Qt::Key_Return, "-10"}, Case{"15", Qt::Key_Up, "20"}}) {
    EditWindow<CVeyraStepEdit> w;
    w.numeric(-100, 100);
    w.edit->SetStep(5);
    w.edit->SetStep(0);
    w.edit->SetStep(-5);
    ASSERT_EQ(w.edit->GetStep(), 5) << "steps below 1 are refused";
    w.type(QString::fromUtf8(c.text));
    QTest::keyClick(w.edit, c.key);
    EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.shown)) << c.text << " key " << c.key;
  }
}

// Stepping holds at INT_MIN although it is no multiple of 1000. Finish then cuts toward zero, from
// -2147483648 to -2147483000, which stays inside the range.
TEST(VeyraStepEdit, ClampsAtTheIntLimitsAndTellsNoEscape) {
  EditWindow<CVeyraStepEdit> w;
  w.edit->SetStep(1000);
  bool escaped = false;
  w.edit->setEscapeHandler([&] { escaped = true; });
  stepPastTheIntLimits(w);
  w.edit->Finish();
  EXPECT_EQ(w.edit->text(), QStringLiteral("-2147483000"));
  QTest::keyClick(w.edit, Qt::Key_Escape);
  EXPECT_FALSE(escaped);
}

// Whatever the user types, a numeric field that has been finished holds a value of its range
// in its own format.
struct RandomRange {
  int lo, hi;
  bool decimal;
  int step;  // 0: the plain edit
};

// Plays 60 rounds in one window, so each round starts from the text the last one left: up to 11
// random keys, one of three ways to finish, then the checks.
template <class Edit>
void typeRandomly(std::mt19937& random, const RandomRange& r) {
  const QString characters = QStringLiteral("0123456789-+.e, a");
  const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Escape, Qt::Key_Delete};
  EditWindow<Edit> w;
  w.numeric(r.lo, r.hi);
  w.edit->UseForDouble(r.decimal, 2);
  if constexpr (std::is_same_v<Edit, CVeyraStepEdit>) w.edit->SetStep(r.step);
  const int lo = std::min(r.lo, r.hi), hi = std::max(r.lo, r.hi);
  for (int round = 0; round < 60; ++round) {
    // The last round may have moved the focus away; unless it is back in the edit, setFocus on the
    // other field causes no focus loss and finishes nothing.
    w.edit->setFocus();
    for (int n = int(random() % 12); n > 0; --n) {
      if (random() % 4 == 0)
        QTest::keyClick(w.edit, keys[random() % std::size(keys)]);
      else
        QTest::keyClicks(w.edit, QString(characters[int(random() % characters.size())]));
    }
    switch (random() % 3) {
      case 0: QTest::keyClick(w.edit, Qt::Key_Return); break;
      case 1: QTest::keyClick(w.edit, Qt::Key_Tab); break;
      default: w.other->setFocus(); break;
    }
    const QString shown = w.edit->text();
    if (r.decimal) {
      // Formatting the value again catches a right number in the wrong form, such as "0.5" for
      // "0.50".
      const double v = textToDouble(shown);
      EXPECT_TRUE(v >= lo && v <= hi && shown == fixedText(v, 2)) << shown.toStdString();
    } else {
      const int v = textToInt(shown);
      EXPECT_TRUE(v >= lo && v <= hi && shown == QString::number(v)) << shown.toStdString();
      if (r.step) {
        EXPECT_EQ(v % r.step, 0) << shown.toStdString();
      }
    }
  }
}

TEST(VeyraEdit, RandomKeysNeverLeaveAFinishedFieldOutsideItsRange) {
  // The fixed seed makes every run type the same keys. Both loops share the generator, so adding
  // or moving a range changes the keys of those after it.
  std::mt19937 random(8017);
  for (const RandomRange r : {RandomRange{0, 100, false, 0}, RandomRange{10, 1, false, 0}, RandomRange{7, 7, false, 0},
                              RandomRange{-50, 50, true, 0}, RandomRange{INT_MIN, INT_MAX, false, 0}})
    typeRandomly<CVeyraEdit>(random, r);
  // The limits are multiples of the step (INT_MIN + 8 is -2147483640, INT_MAX - 7 is 2147483640,
  // both divisible by 8), so a value clamped to a limit still passes the v % step check.
  for (const RandomRange r : {RandomRange{-20, 96, false, 4}, RandomRange{INT_MIN + 8, INT_MAX - 7, false, 8}})
    typeRandomly<CVeyraStepEdit>(random, r);
}

}  // namespace
}  // namespace veyra_edit_test
}  // namespace veyra::widgets
