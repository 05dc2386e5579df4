#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/video.h"

// The driver over the console's mouse reports. The console reports text cells already, so
// the driver's pixel arithmetic reduces to clamping into its range: columns 1..80, rows
// 1..the row limit.
namespace mousedrv {

namespace {

constexpr int NormalRows = 25;  // the range a reset gives in the 80 x 25 start-up mode

struct State {
    bool present = false;
    bool enabled = false;
    int showCount = 0;  // the pointer is visible while this is positive
    int rowLimit = NormalRows;
    Status status{1, 1, false, false};
    unsigned long reportsApplied = 0;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool Reset() {
    State& s = S();
    s.present = console::MousePresent();
    s.enabled = false;
    s.showCount = 0;
    s.rowLimit = NormalRows;
    s.status = Status{1, 1, false, false};
    return s.present;
}

std::string MissingReason() {
    return S().present ? std::string() : console::MouseMissingReason();
}

std::string ScreenMissingReason() {
    return console::ScreenMissingReason();
}

// The console reports the mouse whenever the program's screen is entered, so enabling the
// driver has nothing to switch on; it is kept so the start-up order can be checked.
void Enable() {
    S().enabled = true;
}
bool Enabled() {
    return S().enabled;
}

void Show() {
    ++S().showCount;
}
void Hide() {
    --S().showCount;
}
int ShowCount() {
    return S().showCount;
}

void SetRowLimit(int rows) {
    State& s = S();
    s.rowLimit = std::clamp(rows, 1, video::Rows);
    s.status.row = std::min(s.status.row, s.rowLimit);
}

int RowLimit() {
    return S().rowLimit;
}

namespace {

void Apply(const console::MouseReport& report) {
    State& s = S();
    s.status.column = std::clamp(report.column, 1, video::Columns);
    s.status.row = std::clamp(report.row, 1, s.rowLimit);
    s.status.leftDown = report.leftDown;
    s.status.rightDown = report.rightDown;
    ++s.reportsApplied;
}

}  // namespace

Status Read() {
    // The wait reads what has come: nothing is looked for before it.
    std::optional<console::MouseReport> report = console::ReadMouseReport();
    if (!report) {
        console::WaitForInput(-1);
        report = console::ReadMouseReport();
    }
    if (report) Apply(*report);
    return S().status;
}

unsigned long ReportsApplied() {
    return S().reportsApplied;
}

Status CatchUp() {
    while (const std::optional<console::MouseReport> report = console::NextMouseReport()) {
        Apply(*report);
    }
    return S().status;
}

void ResetForTests() {
    S() = State{};
}

}  // namespace mousedrv
