#pragma once
// The check before output: every screen marked for output shares one device kind and one
// output geometry (sizes and start position), which is reported.
struct IPattern;

// Modes of the check: which messages it shows.
inline constexpr int kOutputCheckAskOnce = 1;  // one message for every kind of difference
inline constexpr int kOutputCheckExplain = 3;  // a message for each difference found

// Every given out value is set to 0 first. True when the screens to output agree (their
// geometry reported: start or start X, start Y (0 on endless devices), width, circumference
// or height) or when no screen is to be output (values 0). Screens whose device kind is
// TypeOfOutputDevice_Both have no geometry of their own and never agree with another.
// Failed calls leave as CVeyraException, with no message shown.
bool CheckOutputData(IPattern* u_pPattern, int u_inMode, double* u_pdbStart, double* u_pdbStartY, double* u_pdbWidth,
                     double* u_pdbLength);
