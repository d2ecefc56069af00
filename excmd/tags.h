// Tags: jumping to the definition of a name through the tag files of the option "tags",
// and the tag stack that returns from a jump. Implemented in tags.cpp.
#pragma once

constexpr int TAG_FORCE = 0x01;    // TagJump: edit the tag's file even if the text is modified
constexpr int TAG_SHOW_CMD = 0x02; // TagJump: show ":tag name" in the command field first

// Jumps to the definition of name: 1 when the jump was made, else 0 (reported).
int TagJump(const char *name, int flags);

// Jumps to the tag named by the word at the cursor: 0 when the cursor is not on a word.
int TagJumpAtCursor();

// Pops the newest tag-stack entry, returning to it first when go is set; returns 0.
int TagBack(int go);

// 1 when the tag stack is empty.
int TagStackEmpty();
