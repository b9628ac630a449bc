/*
 * Sends single commands over a bare Sf600Link to the simulator and checks the bytes sent, the
 * acknowledgement and each way an answer can go wrong. A command's row supplies its field, its
 * acknowledge column, its pauses and its error texts, so loops over commands::kAll cover new rows
 * too. Faults set on the simulator stay tied to the start of a line, or apply generally if none is
 * given.
 */
#include <gtest/gtest.h>

#include "drivers/lumetrasf600/sf600_commands_p.h"
#include "sf600_fixture.h"

namespace veyra::lumetrasf600 {
namespace {

using Fault = Sf600Simulator::Fault;
using std::chrono::milliseconds;

// A link of its own on the simulator's port, for one command at a time.
class Sf600Protocol : public Sf600Test {
 protected:
  // The base comes first because the link uses its simulator and timing. The fixture's device()
  // stays closed, since a port held by one driver object cannot be opened by another.
  void SetUp() override {
    Sf600Test::SetUp();
    link_ = std::make_unique<Sf600Link>(timing());
    link_->port().open(sim_.portPath(), "baud=19200 parity=N data=8 stop=1");
  }
  std::unique_ptr<Sf600Link> link_;
};

// Pads the field to four characters: "AN" becomes "AN  ****:\r\n".
std::string lineOf(const Sf600Command& row) { return (std::string(row.field) + "    ").substr(0, 4) + "****:\r\n"; }

TEST_F(Sf600Protocol, EveryCommandIsOneLineAcknowledgedInItsColumn) {
  for (const Sf600Command* row : commands::kAll) {
    SCOPED_TRACE(row->field);
    // The simulator's log keeps growing, so only what follows this length belongs to the current
    // command.
    const std::size_t before = sim_.received().size();
    link_->command(*row);
    // A negative column means that the command has no acknowledgement to look at.
    if (row->ack >= 0) {
      EXPECT_EQ(link_->column(static_cast<std::size_t>(row->ack)), 'x');
    }
    link_->drain();
    EXPECT_EQ(sim_.received().substr(before), lineOf(*row));
  }
}

TEST_F(Sf600Protocol, ACommandThatIsNotAnsweredFailsAfterItsExtraReads) {
  for (const Sf600Command* row : commands::kAll) {
    SCOPED_TRACE(row->field);
    sim_.setFault(Fault::Silence, lineOf(*row).substr(0, 4));
    // Drops the pauses counted so far, so the comparison below sees this command's alone.
    pausesOf(row->pause);
    EXPECT_EQ(failure([&] { link_->command(*row); }), std::make_pair(259, std::string(row->noResponse)));
    EXPECT_EQ(pausesOf(row->pause), row->extraReads);
  }
}

TEST_F(Sf600Protocol, AWrongAnswerFailsWithTheAnswerInTheText) {
  sim_.setFault(Fault::Garbage);
  for (const Sf600Command* row : commands::kAll) {
    if (row->ack < 0) continue;
    SCOPED_TRACE(row->field);
    char expected[256];
    // The row's text is a printf format that takes the received answer, line end included.
    std::snprintf(expected, sizeof expected, row->incorrect, "#~garbage~#\r\n");
    EXPECT_EQ(failure([&] { link_->command(*row); }), std::make_pair(259, std::string(expected)));
  }
}

TEST_F(Sf600Protocol, AColumnPastTheLineReceivedNeverMatches) {
  link_->command(commands::kAN);  // a long answer with its "x" in column 14
  // The garbage line has 13 characters, so column 14 lies past its end and must read as '\0', not
  // as the "x" left from the longer answer.
  sim_.setFault(Fault::Garbage, "AU  ");
  EXPECT_EQ(failure([&] { link_->command(commands::kAU); }).first, 259);
  EXPECT_EQ(link_->column(14), '\0');
}

TEST_F(Sf600Protocol, TheWakeUpPollWantsAQuestionMark) {
  link_->wakeUp();
  EXPECT_EQ(sim_.received(), "****:\r\n");
  sim_.setFault(Fault::BangToPoll, "");
  EXPECT_EQ(failure([&] { link_->wakeUp(); }), std::make_pair(259, std::string("incorrect response (!\r\n)")));
  sim_.setFault(Fault::Silence, "");
  pausesOf(milliseconds(100));
  EXPECT_EQ(failure([&] { link_->wakeUp(); }),
            std::make_pair(259, std::string("no response, check cable and configuration")));
  // A silent instrument gets one further pause before the poll gives up.
  EXPECT_EQ(pausesOf(milliseconds(100)), 1);
}

TEST_F(Sf600Protocol, AnswersThatComeLateOrInTwoPartsAreJoined) {
  sim_.setFault(Fault::CutInTwo, "AN  ");
  link_->command(commands::kAN);
  // Both parts must be there up to the line end; a reader stopping at the first part would miss
  // the "x" in column 14.
  EXPECT_EQ(link_->answer(), "AN  ----------x-----\r\n");
  sim_.setFault(Fault::Late, "GI  ", 150);
  link_->command(commands::kGI);
  EXPECT_EQ(link_->column(13), 'x');
}

TEST_F(Sf600Protocol, ALineWithoutEndIsCutAt255Characters) {
  sim_.setFault(Fault::LongLine, "AN  ");
  EXPECT_EQ(failure([&] { link_->command(commands::kAN); }).first, 259);
  // Without a line end the reader has to stop by length, which keeps the answer at 255 characters.
  EXPECT_EQ(link_->answer(), std::string(255, 'Z'));
}

TEST_F(Sf600Protocol, ValuesSkipLinesThatAreNotFiveNumbers) {
  sim_.setFault(Fault::FourNumbers, "M2@ ");
  link_->command(commands::kM2);
  Values values{};
  link_->readValues(values, milliseconds(500), "none");
  // Had the line of four numbers been taken as data, the values after it would sit in the wrong
  // places.
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], Sf600Simulator::whiteReading()[i], 1e-3);
}

TEST_F(Sf600Protocol, APortThatHangsUpOrNeverStopsTalkingEndsTheStep) {
  sim_.setFault(Fault::Chatter);
  // An instrument that never falls silent would keep a loop waiting for silence busy forever, so
  // drain() and readValues() together must finish within 10 seconds.
  const auto start = std::chrono::steady_clock::now();
  link_->drain();
  Values values{};
  EXPECT_EQ(failure([&] { link_->readValues(values, milliseconds(500), "(M2@) gone"); }),
            std::make_pair(259, std::string("(M2@) gone")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  sim_.setFault(Fault::HangUpMidValues, "M2@ ");
  // Either step may be the one to notice the hang-up, so both run inside and only the code is
  // compared.
  EXPECT_EQ(failure([&] {
              link_->command(commands::kM2);
              link_->readValues(values, milliseconds(500), "(M2@) gone");
            }).first,
            259);
}

}  // namespace
}  // namespace veyra::lumetrasf600
