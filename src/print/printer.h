// The printer channel: every report opens it, writes its lines without checking each one,
// asks whether any write failed (telling the user in the "Information" box when one did)
// and closes it. A failed write is latched: the rest of the report is dropped.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer_port.h"

namespace printer {

struct PrinterChannel {
    std::string device;  // "LPT1", a file in the current directory
    printerport::Port port;
    int latchedError = 0;     // the first failure's code; 0 when all is well
    bool faultShown = false;  // the box has been shown for the report under way
};

PrinterChannel& Channel();

void BindPrinterChannel();  // binds the channel to "LPT1"; opens nothing
const std::string& PrinterDevice();

// Opens the channel for one report. A channel that cannot be opened is a printer fault:
// its code is latched, the report's writes do nothing and CheckPrinterResult tells the user.
void OpenPrinterChannel();
// A report's text as it goes to paper. A control byte (0x00-0x1F, 0x7F), which a team name
// may hold, would reach the printer as a command (ESC, a form feed, a line end inside a
// row): it prints as "?". The screen shows such a byte as its glyph; paper has none.
std::string OnPaper(std::string_view text);

// The report's writes, through OnPaper; each goes to the printer at once, as one write.
void Write(std::string_view text);
void WriteChar(char c);
void WriteLine(std::string_view text = {});  // text and CR LF in one write
// Reads and clears the latched error; when it was set, shows the "Information" box and
// waits for "Continue". The screen and the text state are put back as they were.
void CheckPrinterResult();
// Closes the channel; a failure to close shows the box too, unless it has just been shown.
void ClosePrinterChannel();

// The "Information" box that says the printer is not responding.
void ShowPrinterFault();

}  // namespace printer
