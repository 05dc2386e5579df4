// What the terminal can do, asked of terminfo before the screen is entered: whether it can show
// the program's screen at all, and whether it has a mouse. Nothing is written to it, so the
// reasons can be printed on a terminal left as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/terminal_shared.h"

// clang-format off
#include <term.h>  // last: it defines macros such as `lines` and `columns`
// clang-format on

namespace console {

using namespace terminal;

namespace {

struct Probe {
    bool mouseFound = false;  // with --keyboard the program also runs without one
    std::string mouseMissing;
};

Probe& State() {
    static Probe p;
    return p;
}

// Why the terminal cannot show the screen at all; empty when it can. terminfo only, as in
// WhyNoMouse: nothing is written.
std::string WhyNoScreen() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return "TERM is not set.";
    const std::string named = "Terminal type \"" + std::string(type) + "\"";
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != 0) return named + " has no terminfo entry.";
    const bool addressable = !Capability("cup").empty();
    del_curterm(cur_term);
    if (!addressable) return named + " cannot move its cursor.";
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return "Standard input and output are not both a terminal.";
    }
    return {};
}

// Why this terminal cannot give the program a mouse; empty when it can. The terminal type is
// looked at first, so that its message names the type even when the output is redirected.
std::string WhyNoMouse() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return "TERM is not set.";
    const std::string named = "Terminal type \"" + std::string(type) + "\"";
    // terminfo only: nothing is written.
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != 0) return named + " has no terminfo entry.";
    const bool mouse = !Capability("kmous").empty();
    del_curterm(cur_term);
    // The Linux console's terminfo lists kmous, but the console sends mouse reports only
    // through gpm, and never in the SGR form or for motion: it counts as having no mouse.
    const std::string_view name = type;
    if (name == "linux" || name.starts_with("linux-")) {
        return named + " (the Linux console) sends no mouse reports.";
    }
    if (!mouse) return named + " has no mouse.";
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return "Standard input and output are not both a terminal.";
    }
    return {};
}

}  // namespace

std::string_view terminal::Capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1))) {
        return {};
    }
    return s;
}

bool terminal::LoadTerminfo() {
    int error = 0;
    return setupterm(nullptr, STDOUT_FILENO, &error) == 0;
}

void terminal::UnloadTerminfo() {
    if (cur_term != nullptr) del_curterm(cur_term);
}

// Padding ("$<5>", "$<2*/>") is left out, not sent as delay: it is for hardware terminals at
// low speeds without flow control; every terminal emulator, and a real VT100 at any speed
// with XON/XOFF, needs none, and tputs would send it as NUL bytes.
void terminal::AppendPadded(std::string& out, const char* capability) {
    if (capability == nullptr) return;
    const std::string_view s = capability;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            const std::size_t end = s.find('>', i + 2);
            if (end != std::string_view::npos &&
                s.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
                    std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
}

std::string terminal::PaddedCapability(const char* name, std::string_view fallback) {
    const std::string cap(Capability(name));
    if (cap.empty()) return std::string(fallback);
    std::string out;
    AppendPadded(out, cap.c_str());
    return out;
}

bool terminal::MouseFound() {
    return State().mouseFound;
}

bool MousePresent() {
    InstallHandlers();
    Probe& p = State();
    p.mouseMissing = WhyNoMouse();
    p.mouseFound = p.mouseMissing.empty();
    return p.mouseFound;
}

std::string ScreenMissingReason() {
    return WhyNoScreen();
}

std::string MouseMissingReason() {
    return State().mouseMissing;
}

}  // namespace console
