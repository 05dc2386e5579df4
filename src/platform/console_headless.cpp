// The scripted console for tests and tools: no terminal at all. The script is the input that
// the user will give, in order; each wait lets the next scripted event arrive, so keys and
// mouse reports become "waiting" only as the program waits, as they would at a real
// terminal. A wait with nothing left in the script throws ScriptExhausted instead of hanging.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/input_decoder.h"
#include "platform/key_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace {

struct Quit {
    int signal;
};

// Keys that arrive at one wait.
struct KeyBurst {
    std::string bytes;
};

using Event = std::variant<console::MouseReport, std::uint8_t, KeyBurst, Quit>;

struct State {
    std::deque<Event> script;                // still to arrive
    std::deque<console::MouseReport> mouse;  // arrived, not yet read
    keybuffer::KeyBuffer keys;               // arrived, not yet read
    bool mousePresent = true;
    std::string mouseMissingReason;
    std::string screenMissingReason;
    bool entered = false;
    bool colourless = false;
    int bells = 0;
    int presents = 0;
    int pausedMs = 0;
    video::Memory screenAtPause{};
    std::string normalScreen;
};

State& S() {
    static State state;
    return state;
}

// Keys that arrive together go into the key buffer as the terminal's do, room permitting.
void Arrive(std::string_view bytes) {
    std::vector<input::Event> events;
    for (char c : bytes) {
        input::Event e;
        e.key = static_cast<std::uint8_t>(c);
        events.push_back(e);
    }
    keybuffer::Add(S().keys, events);
}

}  // namespace

namespace console {

bool MousePresent() {
    return S().mousePresent;
}
std::string MouseMissingReason() {
    return S().mousePresent ? std::string() : S().mouseMissingReason;
}
std::string ScreenMissingReason() {
    return S().screenMissingReason;
}
void Enter() {
    S().entered = true;
}
void Leave() {
    S().entered = false;
}
bool Entered() {
    return S().entered;
}
bool Colourless() {
    return S().colourless;
}
void Present() {
    ++S().presents;
}

bool WaitForInput(int timeoutMs) {
    Present();
    State& s = S();
    if (s.script.empty()) {
        // A timed wait simply times out; an endless one would never return.
        if (timeoutMs >= 0) return false;
        throw headless::ScriptExhausted{"the script ran out while the program waited for input"};
    }
    const Event event = s.script.front();
    s.script.pop_front();
    if (const auto* quit = std::get_if<Quit>(&event)) throw QuitRequest{quit->signal};
    if (const auto* report = std::get_if<MouseReport>(&event)) {
        s.mouse.push_back(*report);
    } else if (const auto* burst = std::get_if<KeyBurst>(&event)) {
        Arrive(burst->bytes);
    } else {
        const auto key = static_cast<char>(std::get<std::uint8_t>(event));
        Arrive(std::string_view(&key, 1));
    }
    return true;
}

std::optional<MouseReport> NextMouseReport() {
    State& s = S();
    if (s.mouse.empty()) return std::nullopt;
    const MouseReport report = s.mouse.front();
    s.mouse.pop_front();
    return report;
}

std::optional<MouseReport> ReadMouseReport() {
    return NextMouseReport();
}

bool KeyWaiting() {
    return !S().keys.keys.empty();
}

bool KeyInHand() {
    return KeyWaiting();
}

std::uint8_t NextKey() {
    return keybuffer::Take(S().keys);
}

bool KeysLostBeforeNext() {
    return keybuffer::TakeGap(S().keys);
}

void FlushKeys() {
    keybuffer::Clear(S().keys);
}
void Bell() {
    ++S().bells;
}
void Pause(int milliseconds) {
    S().pausedMs += milliseconds > 0 ? milliseconds : 0;
    S().screenAtPause = video::Screen();
}
std::int64_t ClockMs() {
    return S().pausedMs;
}
void PauseUntil(std::int64_t untilMs) {
    Pause(static_cast<int>(std::max<std::int64_t>(untilMs - ClockMs(), 0)));
}

void WriteLine(std::string_view text) {
    S().normalScreen += text;
    S().normalScreen += '\n';
}

}  // namespace console

namespace headless {

void Reset() {
    S() = State{};
    mousedrv::ResetForTests();
}

void SetMousePresent(bool present) {
    S().mousePresent = present;
    S().mouseMissingReason.clear();
}
void SetMouseMissing(std::string_view reason) {
    S().mousePresent = false;
    S().mouseMissingReason = reason;
}
void SetColourless(bool colourless) {
    S().colourless = colourless;
}
void SetScreenMissing(std::string_view reason) {
    S().screenMissingReason = reason;
}
void QueueMouse(console::MouseReport report) {
    S().script.emplace_back(report);
}
void QueueMove(int column, int row) {
    QueueMouse({column, row, false, false});
}
void QueuePress(int column, int row) {
    QueueMouse({column, row, true, false});
}
void QueueRelease(int column, int row) {
    QueueMouse({column, row, false, false});
}

void QueueClick(int column, int row) {
    QueuePress(column, row);
    QueueRelease(column, row);
}

void ArriveMouse(console::MouseReport report) {
    S().mouse.push_back(report);
}

void ArriveKeys(std::string_view bytes) {
    Arrive(bytes);
}

void QueueKeys(std::string_view bytes) {
    for (char c : bytes) S().script.emplace_back(static_cast<std::uint8_t>(c));
}

void QueueKeysTogether(std::string_view bytes) {
    S().script.emplace_back(KeyBurst{std::string(bytes)});
}

void QueueQuit(int signal) {
    S().script.emplace_back(Quit{signal});
}

int PendingEvents() {
    const State& s = S();
    return static_cast<int>(s.script.size() + s.mouse.size() + s.keys.keys.size());
}

int BellCount() {
    return S().bells;
}
int PresentCount() {
    return S().presents;
}
int PausedMilliseconds() {
    return S().pausedMs;
}
const video::Memory& ScreenAtLastPause() {
    return S().screenAtPause;
}
std::string NormalScreenText() {
    return S().normalScreen;
}

}  // namespace headless
