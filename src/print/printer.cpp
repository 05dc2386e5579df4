#include "print/printer.h"

#include <optional>

#include "platform/dos_file.h"
#include "platform/video.h"
#include "ui/button_bar.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
#include "ui/information_box.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace printer {
namespace {

PrinterChannel channel;

using colour::Cyan;
using colour::DarkGrey;
using colour::Red;
using glyph::Horizontal;

// The first failure of a report is the one remembered; later ones change nothing.
void Latch(int code) {
    if (channel.latchedError == 0) channel.latchedError = code;
}

void Send(std::string_view bytes) {
    if (channel.latchedError != 0) return;
    Latch(printerport::Write(channel.port, bytes));
}

// The file behind the device name: the name as it stands in the directory when only its
// letter case differs, as for every other file of the league's directory.
std::string DeviceFile() {
    return dosfile::FindFile(channel.device).value_or(channel.device);
}

void DrawFaultBox() {
    infobox::DrawFrame(24, 15, 56, 29);
    video::WriteLn();
    video::Write(text::CentreText("The Printer is not Responding.", 32));
    video::WriteLn();
    video::WriteLn();
    // 33 columns: the window breaks it after "switched ", so its second row starts with the
    // second blank, in line with the first row.
    video::Write(" Please make sure it is switched  on and on-line, then try again.");
}

}  // namespace

PrinterChannel& Channel() {
    return channel;
}

void BindPrinterChannel() {
    channel.device = "LPT1";
}

const std::string& PrinterDevice() {
    return channel.device;
}

void OpenPrinterChannel() {
    // A report cut short by the end of the program may have left it open.
    printerport::Close(channel.port);
    channel.latchedError = 0;
    channel.faultShown = false;
    Latch(printerport::Open(channel.port, DeviceFile()));
}

std::string OnPaper(std::string_view text) {
    std::string paper(text);
    for (char& c : paper) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return paper;
}

void Write(std::string_view text) {
    Send(OnPaper(text));
}

void WriteChar(char c) {
    Write(std::string_view(&c, 1));
}

void WriteLine(std::string_view text) {
    Send(OnPaper(text) + "\r\n");
}

void CheckPrinterResult() {
    const int error = channel.latchedError;
    channel.latchedError = 0;
    if (error == 0) return;
    ShowPrinterFault();
    channel.faultShown = true;
}

void ClosePrinterChannel() {
    const bool wasOpen = channel.port.IsOpen();
    const int error = printerport::Close(channel.port);
    if (wasOpen && error != 0 && !channel.faultShown) ShowPrinterFault();
    // A print started by a key is confirmed on the key bar; a mouse user's screen stays as it
    // was.
    if (wasOpen && error == 0 && !channel.faultShown && keys::LastAnswerByKey())
        keys::SetNote("Printed to " + channel.device + ".");
    channel.faultShown = false;
}

void ShowPrinterFault() {
    const screen::TextState state = screen::SaveTextState();
    screen::SavedScreen saved = screen::SaveScreen();
    DrawFaultBox();
    buttons::ButtonBar bar;
    buttons::InitButtonBar(bar);
    buttons::AddButton("continue", 36, 25, -1, 3, "Continue", -1, -1, bar);
    buttons::WaitForClick(bar);
    buttons::FreeButtonBar(bar);
    screen::RestoreTextState(state);
    screen::RestoreScreen(saved);
}

}  // namespace printer
