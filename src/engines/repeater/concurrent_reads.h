#pragma once
// Answered by a repeater whose reads may run on several threads at once (each read with line
// tools of its own); a caller that would read from several threads asks for it first.
#include "framework/interfaces/repeater.h"
#include "platform/unknown.h"

struct IConcurrentBlockReads : IUnknown {
  VEYRA_INTERFACE(IConcurrentBlockReads, IUnknown, "{DEEA7CC9-1146-4CCE-9D88-4B78FDF8C82B}")
  // A share of scaled columns for the reads of one frame of a view: a column that several of
  // its reads show (a view wider than the repeat) is read and scaled once. It holds what the
  // columns were when they were read, and is not used after a write or an event of the
  // repeater: a caller makes one per frame and lets go of it when the frame ends.
  virtual HRESULT CreateColumnShare(IUnknown** share) = 0;
  // CopyBlockToBuffer with the columns shared through share (null, or a share of another
  // repeater: not shared).
  virtual HRESULT CopyBlockToBufferSharing(IUnknown* share, unsigned short package, unsigned int model, int fileX,
                                           int fileY, unsigned char* buffer, int bufferWidth, int bufferHeight,
                                           int bufferX, int bufferY, int width, int height, double zoomX, double zoomY,
                                           _EBufferMode mode) = 0;
};
