// The inside of Motion: the state one motion works on and the families of motion
// types, each in its own file. A family function returns one of the MR_ results.
#pragma once

#include "command/motion.h"
#include "store/textpos.h"

// Results of a motion family.
constexpr int MR_FAIL = 0;      // the motion fails (silently)
constexpr int MR_END = 1;       // go on with the end step
constexpr int MR_DONE = 2;      // succeeded; the family did all there was to do
constexpr int MR_FAIL_BEEP = 3; // fails with a beep (unless MF_QUIET)

// The working state of one call of Motion.
struct MotionState {
  TextPos origin;     // where the cursor was
  TextPos target;     // where the motion leads
  DWORD count;        // at least 1 (for G: 0 = no count)
  int type;           // the motion character
  WORD flags;         // MF_ flags
  bool refresh;       // DesiredX is to be refreshed at the end
  bool firstNonBlank; // the end step moves over blanks and tabs
  bool keepDesiredX;  // $ set DesiredX itself
};

using MotionFamily = int (*)(MotionState &m);

int HorizontalMotion(MotionState &m); // h Ctrl+H l blank 0 ^ $ |
int VerticalMotion(MotionState &m);   // j Ctrl+J Ctrl+N k Ctrl+P + Ctrl+M - G
int ScreenMotion(MotionState &m);     // H M L
int WordMotion(MotionState &m);       // w W e E b B
int FindMotion(MotionState &m);       // f t F T ; ,
int MarkMotion(MotionState &m);       // ' `
int BracketMotion(MotionState &m);    // %
int SectionMotion(MotionState &m);    // [ ] (typed twice)
int SearchMotion(MotionState &m);     // n N * #
int ScrollMotion(MotionState &m);     // Ctrl+B Ctrl+U Ctrl+Y Ctrl+F Ctrl+D Ctrl+E

int MinusMotion(MotionState &m); // - (shared with ^)

// The family that handles a motion type, or null when the type is no motion.
MotionFamily MotionFamilyOf(int type);

// The end step of a motion (first non-blank, distance, selection, cursor move).
int FinishMotion(MotionState &m);

// Horizontal target at column col (0-based) of the hexadecimal row of pos.
DWORD HexColumn(const TextPos *pos);

// The partner of a bracket, or 0 when ch is none of ( ) [ ] { }.
int BracketPartner(int ch);
