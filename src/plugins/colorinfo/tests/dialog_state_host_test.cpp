// The dialogs' state kept with a run in the host's undo storage: the command that holds the
// state observes its design (as the dialogs' start makes it), stores the state when it hears
// that a run stores its undo and redo data, and takes it back when undo or redo restores them.
#include <gtest/gtest.h>

#include "framework/interfaces/observer.h"
#include "plugins/colorinfo/dialog_state_p.h"
#include "replay_fixture.h"

namespace veyra::colorinfo::test {
namespace {

class DialogStateReplay : public ColorInfoReplay {
 protected:
  void setState(const JobTrailer& s) {
    for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
      const std::vector<unsigned char> b = dialogstate::Pack(s, i);
      ASSERT_TRUE(colorInfo->UnpackDialogState(i, b.data(), b.size()));
    }
  }
  // The five buffers, compared whole.
  std::vector<std::vector<unsigned char>> state() {
    std::vector<std::vector<unsigned char>> all;
    for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) all.push_back(colorInfo->PackDialogState(i));
    return all;
  }
  static std::vector<std::vector<unsigned char>> packedState(const JobTrailer& s) {
    std::vector<std::vector<unsigned char>> all;
    for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) all.push_back(dialogstate::Pack(s, i));
    return all;
  }
  unsigned int renameRun() {
    return run(job(23, [](Bytes& b) { b.u16(0).u16(0).text(QStringLiteral("Neu")); }));
  }
};

TEST_F(DialogStateReplay, IsStoredWithARunAndComesBackWithItsUndoAndRedo) {
  open(true);
  ASSERT_FALSE(HasFatalFailure());
  observeDesign(true);
  ASSERT_FALSE(HasFatalFailure());
  setState(distinctState(1));
  const unsigned int id = renameRun();
  ASSERT_NE(id, kNoCmdID);
  // The host stores the redo side when the run is first undone: the state of that time.
  setState(distinctState(2));
  undo(id);
  EXPECT_EQ(state(), packedState(distinctState(1)));
  setState(distinctState(3));
  redo(id);
  EXPECT_EQ(state(), packedState(distinctState(2)));
  undo(id);
  EXPECT_EQ(state(), packedState(distinctState(1)));
  observeDesign(false);
  EXPECT_EQ(veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())), QString());
}

// Without the dialogs nothing observes: the state stays as it is through undo and redo.
TEST_F(DialogStateReplay, StaysAsItIsWhenNothingKeepsIt) {
  open(true);
  ASSERT_FALSE(HasFatalFailure());
  setState(distinctState(1));
  const unsigned int id = renameRun();
  ASSERT_NE(id, kNoCmdID);
  setState(distinctState(2));
  undo(id);
  redo(id);
  EXPECT_EQ(state(), packedState(distinctState(2)));
}

}  // namespace
}  // namespace veyra::colorinfo::test
