// Text insertion and deletion: the one routine every change goes through, the page-file
// bookkeeping of changed pages, the moving of held positions (screen rows, ScreenTop,
// marks), and the recount pass that repairs line counts after hexadecimal edits.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

constexpr int CHANGE_LINEEND = 0x01;    // the bytes inserted or deleted are exactly one line end
constexpr LONG MAX_GAP = PAGE_SIZE / 2; // largest gap ChangeText opens (blocks: InsertBytes)

// count > 0: opens a gap of count bytes at the position (which then addresses the gap's
// first byte, inside one page; the caller writes the bytes). count < 0: deletes -count
// bytes from the position. Records the change for undo. 0 on failure (reported).
// In text mode deletions keep lineEnds exact from the bytes themselves (and join a CR LF
// pair that the deletion brings together across a page end); gaps rely on CHANGE_LINEEND.
bool ChangeText(TextPos *pos, LONG count, int flags);
// ChangeText for a caller that knows the position's absolute offset (abs = PosOffset of
// pos), which spares the walk to the head of the chain (loops over many matches).
bool ChangeTextAt(TextPos *pos, LONG count, int flags, DWORD abs);
// The position's page no longer matches its page-file copy (and, in hexadecimal mode,
// is flagged for the recount pass).
void MarkPageModified(TextPos *pos);
// Moves row starts (and ScreenTop, marks) at or after old page/offset to new page with
// the offset shifted, and adds delta to cached absolute row starts beyond absOffset.
void AdjustScreenRows(Page *oldPage, WORD oldOffset, Page *newPage, WORD newOffset, DWORD absOffset,
                      LONG delta);
// Moves the marks held in MarkTable as AdjustScreenRows moves the rows.
void AdjustMarks(Page *oldPage, WORD oldOffset, Page *newPage, WORD newOffset);
// Inserts n bytes at the position with exact line-end bookkeeping (any bytes, any
// length), recorded for undo as one insertion; the position then addresses the first
// inserted byte. Not interruptible. 0 on failure (reported); what was inserted stays.
bool InsertBytes(TextPos *pos, const BYTE *bytes, DWORD n);
// InsertBytes with the position's absolute offset known (abs = PosOffset of pos).
bool InsertBytesAt(TextPos *pos, const BYTE *bytes, DWORD n, DWORD abs);
// Replaces the n bytes at the position (abs = PosOffset of pos) by the m bytes, 0 < m <= n,
// exactly as deleting them and inserting the new ones there would (the same undo records,
// held positions, row starts and line counts), in one move of the page's tail; the position
// then addresses the first new byte. Only when both lie inside one page (not at its start,
// not reaching its end), the old bytes hold no line-end byte and hexadecimal mode is off:
// otherwise false, and nothing was changed (the caller deletes and inserts).
bool ReplaceInPage(TextPos *pos, DWORD n, const BYTE *bytes, DWORD m, DWORD abs);
// Moves the held positions (ScreenTop, the row starts, the marks) in oldPage at offsets
// of at least oldOffset to newPage, shifting them by newOffset - oldOffset (page splits
// done outside ChangeText, such as an insert read).
void MoveHeldPositions(Page *oldPage, WORD oldOffset, Page *newPage, WORD newOffset);
// Repairs lineEnds, TotalLineEnds and split CR LF pairs after hexadecimal editing.
void RecountLineEnds();

// Line-count changes are carried to the pages behind an edit lazily: the pages behind the
// last edit keep lineEnds short by one pending amount, applied as later edits and readers
// reach them, instead of one walk to the end of the chain per edit (typing Enter, deleting
// or putting lines anywhere costs what the distance from the edit before costs). lineEnds is
// exact only up to the page passed to SettleLineEndsThrough; TotalLineEnds is always exact.
// Makes lineEnds exact for every page up to and including page.
void SettleLineEndsThrough(Page *page);
// Makes lineEnds exact for every page.
void SettleAllLineEnds();
