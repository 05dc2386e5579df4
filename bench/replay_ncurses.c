/* The yardstick for Pitchkeeper's terminal figures: a plain ncursesw C program that draws
 * exactly the cells and colours captured from Pitchkeeper's own screens, and nothing else.
 * bench/bench.py captures the screens from the terminal emulator and writes them as frames
 * (the format is described at ptyterm.Frames), each the cells that changed since the frame
 * before (the first one the whole screen), with the input that brings it on: the start, a
 * click (an SGR mouse release), any SGR mouse report, N key bytes, or a pause of N ms after
 * the frame before, as Pitchkeeper's own pause, or the click that ends it (Exit). After the
 * last frame it goes on at the frame the file names. Input is read raw from fd 0, as
 * Pitchkeeper reads it, and only the cells of each frame are drawn, so curses sends only what
 * changed. The files named after the frames (in the current directory) are read at the start
 * and, at the Exit click, saved again plainly as Pitchkeeper saves a league when it leaves:
 * each written to a new file, flushed (fsync) and renamed over the old, then the directory
 * flushed.
 *
 *   pk_replay_ncurses FRAMES-FILE [FILE...]
 */
#define _XOPEN_SOURCE 700
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

enum Trigger { Start, Click, Report, Keys, Pause, Exit };

struct Cell {
    short row, column;
    wchar_t glyph;
    short pair;
    attr_t attrs;
};

struct Frame {
    enum Trigger trigger;
    int count; /* keys for Keys, milliseconds for Pause */
    struct Cell* cells;
    size_t size, capacity;
};

static struct Frame* frames;
static size_t frameCount, frameCapacity;
static size_t loopTo;
static short pairFg[256], pairBg[256];
static int pairs = 0;

static void* Grow(void* block, size_t* capacity, size_t item) {
    *capacity = *capacity ? *capacity * 2 : 64;
    void* grown = realloc(block, *capacity * item);
    if (grown == NULL) exit(3);
    return grown;
}

/* The colour pair of a foreground and background, made when first met. */
static short PairOf(int fg, int bg) {
    for (int i = 1; i <= pairs; ++i) {
        if (pairFg[i] == fg && pairBg[i] == bg) return (short)i;
    }
    if (pairs == 255) exit(4);
    ++pairs;
    pairFg[pairs] = (short)fg;
    pairBg[pairs] = (short)bg;
    return (short)pairs;
}

static unsigned long Unsigned(const unsigned char* p, int bytes) {
    unsigned long v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

static int Signed16(const unsigned char* p) {
    const int v = (int)Unsigned(p, 2);
    return v >= 32768 ? v - 65536 : v;
}

static void Load(const char* path) {
    FILE* f = fopen(path, "rb");
    if (f == NULL) {
        perror(path);
        exit(2);
    }
    unsigned char head[10], cell[11];
    while (fread(head, 1, 1, f) == 1) {
        if (head[0] == 'L') {
            if (fread(head + 1, 1, 4, f) != 4) exit(2);
            loopTo = Unsigned(head + 1, 4);
            continue;
        }
        if (head[0] != 'F' || fread(head + 1, 1, 9, f) != 9 || head[1] > Exit) exit(2);
        if (frameCount == frameCapacity) frames = Grow(frames, &frameCapacity, sizeof *frames);
        struct Frame* fr = &frames[frameCount++];
        memset(fr, 0, sizeof *fr);
        fr->trigger = (enum Trigger)head[1];
        fr->count = (int)Unsigned(head + 2, 4);
        fr->size = fr->capacity = Unsigned(head + 6, 4);
        fr->cells = malloc((fr->size ? fr->size : 1) * sizeof *fr->cells);
        if (fr->cells == NULL) exit(3);
        for (size_t i = 0; i < fr->size; ++i) {
            if (fread(cell, 1, sizeof cell, f) != sizeof cell) exit(2);
            const int attrs = cell[10];
            struct Cell* c = &fr->cells[i];
            c->row = cell[0];
            c->column = cell[1];
            c->glyph = (wchar_t)Unsigned(cell + 2, 4);
            c->pair = PairOf(Signed16(cell + 6), Signed16(cell + 8));
            c->attrs = ((attrs & 1) ? A_BOLD : 0) | ((attrs & 2) ? A_BLINK : 0) |
                       ((attrs & 4) ? A_REVERSE : 0);
        }
    }
    fclose(f);
    if (frameCount == 0 || loopTo >= frameCount) exit(2);
}

static void Draw(const struct Frame* fr) {
    for (size_t i = 0; i < fr->size; ++i) {
        const struct Cell* c = &fr->cells[i];
        const wchar_t text[2] = {c->glyph, L'\0'};
        cchar_t cell;
        setcchar(&cell, text, c->attrs, c->pair, NULL);
        mvwadd_wch(stdscr, c->row, c->column, &cell);
    }
    wrefresh(stdscr);
}

/* The files saved at Exit, as read at the start. */
struct Saved {
    const char* name;
    char* bytes;
    size_t size;
};
static struct Saved* saved;
static int savedCount;

static void ReadSaved(int count, char** names) {
    saved = calloc((size_t)(count > 0 ? count : 1), sizeof *saved);
    if (saved == NULL) exit(3);
    savedCount = count;
    for (int i = 0; i < count; ++i) {
        FILE* f = fopen(names[i], "rb");
        if (f == NULL) {
            perror(names[i]);
            exit(2);
        }
        size_t capacity = 0;
        saved[i].name = names[i];
        for (;;) {
            if (saved[i].size == capacity) {
                saved[i].bytes = Grow(saved[i].bytes, &capacity, 1);
            }
            const size_t n = fread(saved[i].bytes + saved[i].size, 1, capacity - saved[i].size, f);
            if (n == 0) break;
            saved[i].size += n;
        }
        fclose(f);
    }
}

static void SaveAll(void) {
    for (int i = 0; i < savedCount; ++i) {
        char temp[4096];
        snprintf(temp, sizeof temp, "%s.tmp", saved[i].name);
        const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, saved[i].bytes, saved[i].size) != (ssize_t)saved[i].size ||
            fsync(fd) != 0 || close(fd) != 0 || rename(temp, saved[i].name) != 0) {
            exit(5);
        }
    }
    if (savedCount > 0) {
        const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || fsync(dir) != 0) exit(5);
        close(dir);
    }
}

static void Sleep(int ms) {
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: pk_replay_ncurses FRAMES-FILE [FILE...]\n");
        return 2;
    }
    Load(argv[1]);
    ReadSaved(argc - 2, argv + 2);
    setlocale(LC_ALL, "");
    SCREEN* screen = newterm(NULL, stdout, stdin);
    if (screen == NULL) return 1;
    set_term(screen);
    raw();
    noecho();
    nonl();
    typeahead(-1);
    start_color();
    use_default_colors();
    for (int i = 1; i <= pairs; ++i) init_pair((short)i, pairFg[i], pairBg[i]);
    curs_set(0);
    endwin(); /* out of curses' initial state, which writes at every cursor move */
    wrefresh(stdscr);
    static const char mouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
    if (write(STDOUT_FILENO, mouseOn, sizeof mouseOn - 1) < 0) return 1;

    size_t next = 0;
    Draw(&frames[next++]);
    int inReport = 0, keys = 0, leaving = 0;
    char buffer[4096];
    while (!leaving) {
        if (next == frameCount) next = loopTo;
        struct Frame* fr = &frames[next];
        if (fr->trigger == Pause || fr->trigger == Start) {
            if (fr->trigger == Pause) Sleep(fr->count);
            Draw(fr);
            ++next;
            continue;
        }
        struct pollfd in = {STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, -1) <= 0) continue;
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            const char b = buffer[i];
            int report = 0, release = 0;
            if (inReport) {
                if (b == 'M' || b == 'm') {
                    inReport = 0;
                    report = 1;
                    release = b == 'm';
                }
            } else if (b == '\x1b' && i + 2 < n && buffer[i + 1] == '[' && buffer[i + 2] == '<') {
                inReport = 1;
                i += 2;
            } else {
                ++keys;
            }
            fr = &frames[next];
            const int due = ((fr->trigger == Click || fr->trigger == Exit) && release) ||
                            (fr->trigger == Report && report) ||
                            (fr->trigger == Keys && keys >= fr->count);
            if (due) {
                if (fr->trigger == Keys) keys = 0;
                Draw(fr);
                if (fr->trigger == Exit) {
                    SaveAll();
                    leaving = 1;
                    break;
                }
                if (++next == frameCount) next = loopTo;
                while (frames[next].trigger == Pause) {
                    Sleep(frames[next].count);
                    Draw(&frames[next]);
                    if (++next == frameCount) next = loopTo;
                }
            }
        }
    }
    static const char mouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
    if (write(STDOUT_FILENO, mouseOff, sizeof mouseOff - 1) < 0) return 1;
    endwin();
    return 0;
}
