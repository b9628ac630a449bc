#pragma once
// Removing a design's quick mask, asking first when it holds something.
struct IPattern;

// Removes the quick mask of package 0 unless it is painted and the user keeps it (question
// 30, yes keeps it). Without a text manager to ask, a painted quick mask is kept. Failed
// calls leave as CVeyraException.
void CheckAndDeleteQuickMask(IPattern* u_pPattern);
