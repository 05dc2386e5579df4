// The 32-byte key buffer: what it keeps, what it loses, and where it says keys were lost.
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_decoder.h"

namespace {

std::vector<input::Event> Typed(const std::string& bytes) {
    input::Decoder d;
    std::vector<input::Event> events = input::Feed(d, bytes, 0);
    const std::vector<input::Event> rest = input::Timeout(d, 1000);
    events.insert(events.end(), rest.begin(), rest.end());
    return events;
}

// Takes every waiting key, marking with "|" each place where keys were lost.
std::string Drain(keybuffer::KeyBuffer& buffer) {
    std::string out;
    for (;;) {
        if (keybuffer::TakeGap(buffer)) out += '|';
        if (buffer.keys.empty()) return out;
        const std::uint8_t key = keybuffer::Take(buffer);
        out += key == 0 ? '0' : static_cast<char>(key);
    }
}

TEST(KeyBuffer, KeepsWhatFitsAndLosesOneUnbrokenStretch) {
    const std::string full(30, '9');  // two bytes short of full
    struct Case {
        const char* name;
        std::string before;  // already waiting
        std::vector<std::string> batches;
        std::string drained;
    };
    const Case cases[] = {
        {"keys and a cursor key, mouse reports take no room",
         "",
         {"12\x1b[<35;3;4M\x1b[A3"},
         "120H3"},
        {"a paste that fits", "", {"213011P 4!05"}, "213011P 4!05"},
        {"the key that fills it, then nothing more", full, {"12", "3"}, full + "12|"},
        // The digit after the cursor key would fit, but a hole before it would shift it.
        {"a cursor key that does not fit stops the rest", full, {"1\x1b[A23"}, full + "1|"},
        {"a flood", "", {std::string(4096, '7')}, std::string(32, '7') + "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keybuffer::KeyBuffer buffer;
        keybuffer::Add(buffer, Typed(c.before));
        for (const std::string& batch : c.batches) keybuffer::Add(buffer, Typed(batch));
        EXPECT_LE(buffer.keys.size(), keybuffer::Capacity);
        EXPECT_EQ(Drain(buffer), c.drained);
    }
}

TEST(KeyBuffer, TakesKeysAgainOnceReadEmptyAndMarksEachLoss) {
    keybuffer::KeyBuffer buffer;
    EXPECT_EQ(keybuffer::Add(buffer, Typed(std::string(40, 'a'))), 32u);
    // Room again while keys still wait: the lost stretch goes on.
    keybuffer::Take(buffer);
    EXPECT_EQ(keybuffer::Add(buffer, Typed("b")), 0u);
    while (!buffer.keys.empty()) keybuffer::Take(buffer);
    // Read empty: the next keys are kept, after the place where keys were lost.
    EXPECT_EQ(keybuffer::Add(buffer, Typed(std::string(33, 'c'))), 32u);
    EXPECT_TRUE(keybuffer::TakeGap(buffer));
    EXPECT_FALSE(keybuffer::TakeGap(buffer));  // asking forgets it
    EXPECT_EQ(Drain(buffer), std::string(32, 'c') + "|");
}

TEST(KeyBuffer, ClearForgetsTheKeysAndTheirLosses) {
    keybuffer::KeyBuffer buffer;
    keybuffer::Add(buffer, Typed(std::string(40, 'a')));
    keybuffer::Clear(buffer);
    EXPECT_FALSE(keybuffer::TakeGap(buffer));
    EXPECT_EQ(keybuffer::Add(buffer, Typed("12")), 2u);
    EXPECT_EQ(Drain(buffer), "12");
    // A loss after the clear is marked where it happened, after the last key kept.
    EXPECT_EQ(keybuffer::Add(buffer, Typed(std::string(40, 'b'))), 32u);
    EXPECT_EQ(Drain(buffer), std::string(32, 'b') + "|");
}

}  // namespace
