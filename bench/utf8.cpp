// UTF-8 benchmarks on the real store, screen rows and window under the offscreen platform:
// opening a 100 MB UTF-8 text of mixed scripts beside the same size of ASCII (the read with
// its UTF-8 check, to the first screen), a failing search and ":%s/é/e/g" over each, j and
// Ctrl+F through the UTF-8 text, and w across a 1 MB line of CJK.
#include "app/pump.h"
#include "command/interp.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include "bench/benchmain.h"
#include "bench/benchwindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long MB = 1000 * 1000;

// Words of Latin with accents, Greek, Cyrillic, CJK and an emoji now and then, lines of
// 0 to 30 words, LF ended; or plain ASCII words of the same lengths.
void WriteText(const char *name, long long bytes, bool utf8) {
  // The word that ends in \x9f is split from its "e" because a hex escape takes in as many hex
  // digits as follow: \x9fe would be read as one value too large for a char. The "v" after \xaf is
  // no hex digit, so that word needs no split.
  static const char *const WORDS[] = {"caf\xc3\xa9",
                                      "na\xc3\xafve",
                                      "gr\xc3\xbc\xc3\x9f"
                                      "e",
                                      "\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82",
                                      "\xd0\xbc\xd0\xb8\xd1\x80",
                                      "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                                      "\xe4\xb8\xad\xe6\x96\x87",
                                      "text",
                                      "word",
                                      "\xf0\x9f\x98\x80"};
  // The entries pair with WORDS by index, so both texts draw the same sequence of words. Their
  // byte lengths differ, as entry 5 takes 9 bytes above and 7 here, so files of one size hold
  // different numbers of lines.
  static const char *const ASCII[] = {"cafe",    "naive", "grusse", "logos", "mir",
                                      "nihongo", "zhong", "text",   "word",  "smile"};
  std::FILE *f = std::fopen(name, "wb");
  if (!f) return;
  // The fixed seed gives the same text on each run. The unsigned product wraps modulo 2^32, and
  // the picks use the bits from 16 up because the low bits of such a generator repeat after short
  // periods. The first step from 4711 gives 1749903380, shifted 26701, so the first line has 26701
  // % 31 = 10 words.
  unsigned seed = 4711;
  std::string line;
  // The size is tested between whole lines, so no character is cut at the end. The longest word
  // has 10 bytes and a blank follows each, so a line is at most 30 * 11 + 1 = 331 bytes and the
  // file at most 330 bytes over the request.
  for (long long written = 0; written < bytes;) {
    seed = seed * 1103515245u + 12345u;
    int words = static_cast<int>((seed >> 16) % 31);
    line.clear();
    for (int i = 0; i < words; ++i) {
      seed = seed * 1103515245u + 12345u;
      line += (utf8 ? WORDS : ASCII)[(seed >> 16) % 10];
      line += ' ';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  std::fclose(f);
}

// One line of CJK characters, about bytes long, with a blank every 7 characters.
void WriteCjkLine(const char *name, long long bytes) {
  std::FILE *f = std::fopen(name, "wb");
  if (!f) return;
  std::string text;
  // Eight steps add 7 * 3 + 1 = 22 bytes. For 1,000,000 bytes that is 45,454 groups and four more
  // characters, then the line end.
  for (long long i = 0; static_cast<long long>(text.size()) < bytes; ++i) {
    text += i % 8 == 7 ? " " : "\xe6\x97\xa5";
  }
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// One line of ASCII words "xxxxxxx ", about bytes long.
void WriteAsciiLine(const char *name, long long bytes) {
  std::FILE *f = std::fopen(name, "wb");
  if (!f) return;
  std::string text;
  for (long long i = 0; static_cast<long long>(text.size()) < bytes; ++i) text += i % 8 == 7 ? ' ' : 'x';
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// The kind is 0 for ASCII words, 1 for mixed UTF-8, 2 for the CJK line and 3 for the ASCII line. A
// file that exists is taken as it is, whatever its size or content, so each name must stand for
// one kind and size.
const char *Generated(const char *name, long long bytes, int kind) {
  if (access(name, F_OK) != 0) {
    if (kind == 2) WriteCjkLine(name, bytes);
    else if (kind == 3) WriteAsciiLine(name, bytes);
    else WriteText(name, bytes, kind == 1);
  }
  return name;
}

const char *Utf8File() { return Generated("utf8-100mb.txt", 100 * MB, 1); }
const char *AsciiFile() { return Generated("ascii-100mb.txt", 100 * MB, 0); }

// The file whose unchanged text is in the store, shared by the benchmarks so that a text can be
// used again without reading it. Code that changes the text must clear it, or the next Open of
// that name would go on with the changed text.
std::string Loaded;

// Brings the text of the file into the store, reading only if another was loaded, and sets the
// same start for each benchmark: empty undo log, command mode, cursor at offset 0. After false the
// error is already reported and the caller has to return.
bool Open(benchmark::State &state, const char *name) {
  OpenBenchWindow();
  if (Loaded != name) {
    PageThreshold = DEFAULT_PAGE_THRESHOLD;
    Modified = false;
    struct stat st;
    // The length must equal the file's size, so a text cut short is not measured as if it were
    // whole.
    if (stat(name, &st) != 0 || !ReadTextFile(name, false) ||
        TextLength() != static_cast<DWORD>(st.st_size)) {
      state.SkipWithError("the file was not read");
      return false;
    }
    Loaded = name;
  }
  ResetUndo();
  SetMode(MODE_COMMAND);
  FollowCursor(PosAtOffset(0));
  return true;
}

void OpenFile(benchmark::State &state, const char *name, WORD mode) {
  OpenBenchWindow();
  for (auto _ : state) {
    // Without this the second pass would find the name loaded and time no reading at all.
    Loaded.clear();
    if (!Open(state, name)) return;
    // Painting at once puts the first screen inside the measured time.
    UpdateWindow(MainWindow);
  }
  if (CharSetMode != mode) state.SkipWithError("the file was not read in the expected mode");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TextLength()));
}

void BM_OpenUtf8(benchmark::State &state) { OpenFile(state, Utf8File(), CHARSET_UTF8); }
// The ASCII text is expected in UTF-8 mode too, since ASCII bytes are valid UTF-8.
void BM_OpenAscii(benchmark::State &state) { OpenFile(state, AsciiFile(), CHARSET_UTF8); }

void FailingSearch(benchmark::State &state, const char *name) {
  if (!Open(state, name)) return;
  wrapscan = 0;
  // No word in either table has a "q", so the search has to go through the whole text, which is
  // what makes the bytes per second below meaningful.
  CompilePattern("/qqzzq/", '/', nullptr);
  for (auto _ : state) {
    HavePattern();
    // A fresh position for each pass, as Search gets its address and may move it.
    TextPos pos{FirstPage, 0};
    benchmark::DoNotOptimize(Search(&pos, SEARCH_FORWARD | SEARCH_HERE));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TextLength()));
}

void BM_FailingSearchUtf8(benchmark::State &state) { FailingSearch(state, Utf8File()); }
void BM_FailingSearchAscii(benchmark::State &state) { FailingSearch(state, AsciiFile()); }

// ":%s/é/e/g" as typed on the command line (é in 1252 there).
void BM_SubstituteEAcuteUtf8(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A pass replaces the accented letters, so the next needs the file read anew; that reading
    // stays outside the timing.
    Loaded.clear();
    if (!Open(state, Utf8File())) return;
    state.ResumeTiming();
    // The slash ends the hex escape, leaving the single byte E9.
    Substitute(1, -2, "/\xe9/e/g");
  }
  Loaded.clear(); // the text changed
}

void JThrough(benchmark::State &state, const char *name) {
  if (!Open(state, name)) return;
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    // The reported time is for ten thousand keys. With lines of at most 331 bytes, 100 MB holds
    // over 300,000 lines, so this many single-line steps stay clear of the end of the text.
    for (int i = 0; i < 10000; ++i) InterpretKey('j', 0);
  }
  state.counters["line"] = static_cast<double>(StepCursor(PosLine));
}

void BM_JThroughUtf8(benchmark::State &state) { JThrough(state, Utf8File()); }
void BM_JThroughAscii(benchmark::State &state) { JThrough(state, AsciiFile()); }

void CtrlFThrough(benchmark::State &state, const char *name) {
  if (!Open(state, name)) return;
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    // A control key's code is the letter's place in the alphabet, and F is the sixth.
    for (int i = 0; i < 1000; ++i) InterpretKey(6, 0); // Ctrl+F
  }
  state.counters["line"] = static_cast<double>(StepCursor(PosLine));
}

void BM_CtrlFThroughUtf8(benchmark::State &state) { CtrlFThrough(state, Utf8File()); }
void BM_CtrlFThroughAscii(benchmark::State &state) { CtrlFThrough(state, AsciiFile()); }

// w across one 1 MB line: CJK, or ASCII words of the same shape ("xxxxxxx ").
void WOverLine(benchmark::State &state, const char *name) {
  if (!Open(state, name)) return;
  for (auto _ : state) {
    state.PauseTiming();
    FollowCursor(PosAtOffset(0));
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) InterpretKey('w', 0);
  }
  // Offsets count bytes: a run and its blank take 22 in the CJK line but 8 in the ASCII line, so
  // the distances covered are to be read with that in mind.
  state.counters["offset"] = static_cast<double>(PosOffset(&Cursor));
}

void BM_WOverCjkLine(benchmark::State &state) { WOverLine(state, Generated("cjk-1mb.txt", MB, 2)); }
void BM_WOverAsciiLine(benchmark::State &state) { WOverLine(state, Generated("xline-1mb.txt", MB, 3)); }

BENCHMARK(BM_OpenUtf8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenAscii)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FailingSearchUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FailingSearchAscii)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SubstituteEAcuteUtf8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JThroughUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JThroughAscii)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CtrlFThroughUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CtrlFThroughAscii)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WOverCjkLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WOverAsciiLine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  // The last argument replaces a value the user has set, and the call comes first so that the
  // locale is settled before a text is read.
  setenv("LC_CTYPE", "C.UTF-8", 1); // texts are checked for UTF-8 as they are read
  return RunBenchmarksInPrivateDir(argc, argv);
}
