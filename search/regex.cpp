// The compiled pattern's globals, its node list, the kept pattern text, and saving and
// restoring a pattern around temporary ones.
#include "search/regex.h"

#include "platform/kernel.h"
#include "resources/ids.h"
#include "search/compile_impl.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <cstring>

// Holds the one compiled pattern as global state: nodes are linked in at the tail, while the typed
// text collects beside them in a bounded buffer whose length and cut flag are private to this
// file. SavePattern hands the whole node list to a heap record and RestorePattern takes it back,
// so a node belongs to one list at a time and is freed with it. The first bytes cached in runs
// depend on CharSetMode, and the marks point into the text store; each has a function that must
// run over the list when its source changes.
PatternNode *PatternHead = nullptr;
PatternNode *PatternTail = nullptr;
WORD PatternValid = 0;
WORD PatternError = IDS_NO_PREVIOUS_RE;
WORD PatternForward = 1;
WORD AnchorStart = 0;
WORD AnchorEnd = 0;
PatternNode *AnchorRun = nullptr;
WORD FixedBeforeAnchor = 0;
WORD StarBeforeAnchor = 0;
char PatternText[PATTERN_TEXT_SIZE] = "";
bool PatternTextUtf8 = false;
WORD GroupDepth = 0;
SavedPatternRecord *SavedPattern = nullptr;

namespace {

int PatternTextLength = 0;   // characters in PatternText
// Once set, further characters are dropped until ClearPatternText, so the dots stay last.
bool PatternTextCut = false; // "..." has been appended

// The span block of a class is a separate allocation owned by the node, so it has to go first,
// while node->points can still be read.
void FreeNode(PatternNode *node) {
  if (node->points) LocalFree(LocalHandle(node->points));
  LocalFree(LocalHandle(node));
}

void FreeNodeList(PatternNode *head) {
  while (head) {
    PatternNode *next = head->next;
    FreeNode(head);
    head = next;
  }
}

} // namespace

// The 97th character is replaced by the dots: 96 kept, 3 dots and the NUL fill the 100 bytes of
// PatternText exactly.
void AppendPatternText(char c) {
  if (PatternTextCut) return;
  if (PatternTextLength >= PATTERN_TEXT_KEEP) {
    std::memcpy(PatternText + PatternTextLength, "...", 4);
    PatternTextLength += 3;
    PatternTextCut = true;
    return;
  }
  PatternText[PatternTextLength++] = c;
  PatternText[PatternTextLength] = 0;
}

void ReplaceLastPatternText(char c) {
  if (PatternTextLength > 0 && !PatternTextCut) PatternText[PatternTextLength - 1] = c;
}

char LastPatternText() { return PatternTextLength > 0 ? PatternText[PatternTextLength - 1] : 0; }

void ClearPatternText() {
  PatternTextLength = 0;
  PatternTextCut = false;
  PatternText[0] = 0;
}

void StartPatternText(char introducer) {
  ClearPatternText();
  AppendPatternText(introducer);
}

// LPTR zero-fills the block, so next, points, link and all sets start empty and callers set only
// what differs. On failure the list stays as it was, but PatternValid drops to 0.
PatternNode *AppendNode(WORD kind) {
  HLOCAL h = LocalAlloc(LPTR, sizeof(PatternNode));
  auto *node = h ? static_cast<PatternNode *>(LocalLock(h)) : nullptr;
  if (!node) {
    if (h) LocalFree(h);
    PatternValid = 0;
    return nullptr;
  }
  node->kind = kind;
  node->prev = PatternTail;
  if (PatternTail) PatternTail->next = node;
  else PatternHead = node;
  PatternTail = node;
  return node;
}

void FailCompile(CompileState *cs, int id) {
  PatternError = static_cast<WORD>(id);
  if (cs->errorOut) *cs->errorOut = id;
  PatternValid = 0;
  cs->ended = true;
}

void FreePatternNodes() {
  FreeNodeList(PatternHead);
  PatternHead = PatternTail = AnchorRun = nullptr;
  PatternValid = 0;
}

BYTE OemCodeOf(int ansi) {
  char in = static_cast<char>(ansi), out = 0;
  AnsiToOemBuff(&in, &out, 1);
  return static_cast<BYTE>(out);
}

BYTE EbcdicCodeOf(int ansi) { return ReverseLookup(EbcdicToAnsiTable, static_cast<BYTE>(ansi)); }

// The cached bytes are in the file's character set, so case is folded first, on the ANSI code, and
// only then are both forms converted. Without the fold bit firstA and firstB are equal.
void ComputeRunFirst(PatternNode *run) {
  int c = static_cast<BYTE>(run->chars[0]);
  std::uint32_t point;
  if (run->utf8Fold && TestSetBit(run->foldBits, 0) &&
      DecodeUtf8(reinterpret_cast<const BYTE *>(run->chars), run->length, &point) > 1) {
    // A folding UTF-8 character: the first bytes of its lower and upper case.
    std::uint32_t lower = FoldCasePoint(point);
    char a[4], b[4];
    EncodeUtf8(SwapCasePoint(lower), a);
    EncodeUtf8(lower, b);
    run->firstA = static_cast<BYTE>(a[0]);
    run->firstB = static_cast<BYTE>(b[0]);
    return;
  }
  int a = c, b = c;
  if (TestSetBit(run->foldBits, 0)) {
    a = AnsiUpperChar(c);
    b = AnsiLowerChar(c);
  }
  if (TestSetBit(run->convertBits, 0)) {
    if (CharSetMode == CHARSET_DOS) {
      a = OemCodeOf(a);
      b = OemCodeOf(b);
    } else if (CharSetMode == CHARSET_EBCDIC) {
      a = EbcdicCodeOf(a);
      b = EbcdicCodeOf(b);
    }
  }
  run->firstA = static_cast<BYTE>(a);
  run->firstB = static_cast<BYTE>(b);
}

// The record is allocated before anything changes, so a failure leaves the current and any older
// saved pattern intact. The anchor fields, direction and error are copied but not reset.
int SavePattern() {
  HLOCAL h = LocalAlloc(LPTR, sizeof(SavedPatternRecord));
  auto *rec = h ? static_cast<SavedPatternRecord *>(LocalLock(h)) : nullptr;
  if (!rec) {
    if (h) LocalFree(h);
    return 0;
  }
  if (SavedPattern) {
    // A second save without a restore: the older saved pattern is dropped.
    FreeNodeList(SavedPattern->head);
    LocalFree(LocalHandle(SavedPattern));
  }
  rec->valid = PatternValid;
  rec->forward = PatternForward;
  rec->starBeforeAnchor = StarBeforeAnchor;
  rec->fixedBeforeAnchor = FixedBeforeAnchor;
  rec->anchorStart = AnchorStart;
  rec->anchorEnd = AnchorEnd;
  rec->error = PatternError;
  rec->head = PatternHead;
  rec->anchorRun = AnchorRun;
  rec->tail = PatternTail;
  std::memcpy(rec->text, PatternText, sizeof PatternText);
  rec->textUtf8 = PatternTextUtf8;
  SavedPattern = rec;
  // The nodes now belong to the record; the globals are only detached, not freed.
  PatternHead = PatternTail = AnchorRun = nullptr;
  PatternValid = 0;
  ClearPatternText();
  return 1;
}

int RestorePattern() {
  if (!SavedPattern) return 0;
  SavedPatternRecord *rec = SavedPattern;
  FreeNodeList(PatternHead);
  PatternValid = rec->valid;
  PatternForward = rec->forward;
  StarBeforeAnchor = rec->starBeforeAnchor;
  FixedBeforeAnchor = rec->fixedBeforeAnchor;
  AnchorStart = rec->anchorStart;
  AnchorEnd = rec->anchorEnd;
  PatternError = rec->error;
  PatternHead = rec->head;
  AnchorRun = rec->anchorRun;
  PatternTail = rec->tail;
  std::memcpy(PatternText, rec->text, sizeof PatternText);
  PatternTextUtf8 = rec->textUtf8;
  // The record holds no length or cut flag, so both come from the text: uncut text has at most 96
  // characters, cut text 99.
  PatternTextLength = static_cast<int>(std::strlen(PatternText));
  PatternTextCut = PatternTextLength > PATTERN_TEXT_KEEP;
  LocalFree(LocalHandle(rec));
  SavedPattern = nullptr;
  // The group marks of the restored pattern point into whatever the text was then.
  ClearPatternMarks();
  return 1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Each digit is tested before the next is read, so a NUL ends the escape. "101" gives 1, 8, then
// 65 and takes three characters; "400" stops at 32 after two, as a third digit would pass 255.
int ParseByteEscape(const char *p, int *value) {
  if (p[0] == '%' && HexValue(p[1]) >= 0) {
    int v = HexValue(p[1]);
    if (HexValue(p[2]) < 0) return *value = v, 2;
    return *value = v * 16 + HexValue(p[2]), 3;
  }
  if (!IsOctal(p[0])) return 0;
  int v = p[0] - '0';
  if (!IsOctal(p[1])) return *value = v, 1;
  v = v * 8 + (p[1] - '0');
  if (v >= 32 || !IsOctal(p[2])) return *value = v, 2;
  return *value = v * 8 + (p[2] - '0'), 3;
}

void RetranslatePattern() {
  for (PatternNode *node = PatternHead; node != nullptr; node = node->next)
    if (node->kind == NODE_RUN) ComputeRunFirst(node);
}

// The saved list is cleared too, since its nodes keep their marks while they are set aside.
void ClearPatternMarks() {
  for (PatternNode *n = PatternHead; n; n = n->next) n->mark = TextPos{nullptr, 0};
  if (SavedPattern)
    for (PatternNode *n = SavedPattern->head; n; n = n->next) n->mark = TextPos{nullptr, 0};
}

void ResetPatternState() {
  FreePatternNodes();
  if (SavedPattern) {
    FreeNodeList(SavedPattern->head);
    LocalFree(LocalHandle(SavedPattern));
    SavedPattern = nullptr;
  }
  PatternError = IDS_NO_PREVIOUS_RE;
  PatternForward = 1;
  AnchorStart = AnchorEnd = 0;
  FixedBeforeAnchor = StarBeforeAnchor = 0;
  GroupDepth = 0;
  ClearPatternText();
  PatternTextUtf8 = false;
}
