#pragma once
// The two counters of command ids: plug-in commands run 0 … 0x7FFFFFFE, vector-object
// changes 0x7FFFFFFF … 0xFFFFFFFE; 0xFFFFFFFF (no command) never comes out of either.
namespace veyra::commands {

constexpr unsigned int nextCmdIdAfter(unsigned int id) { return (id + 1) % 0x7FFFFFFFu; }
constexpr unsigned int nextVectorCmdIdAfter(unsigned int id) { return ((id + 2) & 0x7FFFFFFFu) + 0x7FFFFFFFu; }
constexpr bool isVectorCmdId(unsigned int id) { return id >= 0x7FFFFFFFu && id != 0xFFFFFFFFu; }

}  // namespace veyra::commands
