// STAND-IN (test code only) for the tag operations of excmd/tags.h until tags.cpp is
// written: records the jump asked for so the dispatch of ":tag" can be checked. Delete
// this file when excmd/tags.cpp lands (a duplicate-symbol error says so).
#include "excmd/tags.h"

#include <string>

std::string StandInTagName;  // the name of the last TagJump
int StandInTagFlags = -1;    // its flags, -1 before any
int StandInTagResult = 1;    // what TagJump returns

int TagJump(const char *name, int flags) {
  StandInTagName = name;
  StandInTagFlags = flags;
  return StandInTagResult;
}
int TagJumpAtCursor() { return 0; }
int TagBack(int) { return 0; }
int TagStackEmpty() { return 1; }
void PushTag() {}
