// The smallest full-screen ncurses program, as a yardstick for the start-up time of
// Pitchkeeper: it shows one line and waits for a key.
#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    mvaddstr(LINES / 2, 10, "Version 1.2");
    refresh();
    getch();
    endwin();
    return 0;
}
