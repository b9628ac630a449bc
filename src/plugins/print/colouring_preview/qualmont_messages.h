#pragma once
// The private messages inside the colouring print-preview control: the page and the tool
// panel tell the control through calls that carry these numbers (queued where the message was
// posted, direct where it was sent).
namespace veyra::print::colouring_preview {

enum QualmontMessage : int {
  Msg_SelectObject = 1804,    // combo index
  Msg_RenameObject = 1805,    // the combo's text edited
  Msg_CurrentChanged = 1806,  // index
  Msg_ObjectDeleted = 1807,   // index
  Msg_SelectionCleared = 1808,
  Msg_TextPane = 1809,      // pane (sent)
  Msg_ApplyPane = 1810,     // pane, kind (sent)
  Msg_VaritintPane = 1816,  // pane (sent)
  Msg_TexMapPane = 1818,    // pane (posted)
  Msg_Fetch = 1820,         // 0, 1 or 3
  Msg_DeleteCurrent = 1821,
  Msg_AlignLeft = 1822,
  Msg_AlignRight = 1824,
  Msg_AlignTop = 1825,
  Msg_AlignBottom = 1826,
  Msg_SameSize = 1827,
  Msg_FieldChanged = 1828,
  Msg_DistributeH = 1829,
  Msg_DistributeV = 1830,
  Msg_BlocksOff = 1831,
  Msg_LoadLayout = 1832,
  Msg_SaveLayout = 1833,
};

}  // namespace veyra::print::colouring_preview
