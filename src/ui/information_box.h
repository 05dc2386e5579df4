// The frame shared by every "Information" box: the printer's fault, a save that failed, the
// change journal's news.
#pragma once

namespace infobox {

// Clears the work area and fills the window left..right, top..bottom in red on cyan with the
// heading "Information" and its rule; leaves the text colour dark grey for the message and
// the cursor at the start of the row under the rule. The caller saves the screen and the
// text state before and puts them back after.
void DrawFrame(int left, int top, int right, int bottom);

}  // namespace infobox
