/*
 * Paints an empty titled panel and leaves its text window and colours in force, so that the
 * caller's next writing lands below the title.
 */
#include "ui/information_box.h"

#include "platform/video.h"
#include "ui/colours.h"
#include "ui/glyphs.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace infobox {

void DrawFrame(int left, int top, int right, int bottom) {
    screen::ClearArea(0, 0, 0, 0);
    video::Window(left, top, right, bottom);
    video::TextColor(colour::Red);
    video::TextBackground(colour::Cyan);
    video::ClrScr();
    video::WriteLn();
    video::Write("   Information");
    video::WriteLn();
    // 11 is the length of the title.
    video::Write("   " + text::RepeatChar(glyph::Horizontal, 11));
    video::WriteLn();
    video::TextColor(colour::DarkGrey);
}

}  // namespace infobox
