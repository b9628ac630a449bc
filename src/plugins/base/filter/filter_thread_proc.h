#pragma once
// The procedure every sub-thread of a line filter runs: over the packages and selected
// models of the run, the leader (sub-thread 0) calls the plug-in's once-per-step hooks at
// barriers while all sub-threads take lines one at a time and hand each to ModifyLine;
// then the vector objects of the same packages go through DoVectorObject in blocks of ten.
namespace veyra {

class CFilterThreadPara;

// 0 when the run completed, 1 when it ended by an exception (kept in the block). Sets the
// block's finished event in every case. para is a CFilterNoOverlapThreadPara.
unsigned int FilterLinesNoOverlapThreadProc(CFilterThreadPara* para);

}  // namespace veyra
