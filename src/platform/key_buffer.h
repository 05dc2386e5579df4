// The keyboard buffer between the terminal and the program: at most 32 key bytes wait, as a
// PC's buffer held about fifteen keystrokes, so keys typed while no screen reads them cannot
// pile up in memory. Pure: both consoles keep one and feed it what they decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input_decoder.h"

namespace keybuffer {

inline constexpr std::size_t Capacity = 32;

struct KeyBuffer {
    std::deque<std::uint8_t> keys;  // waiting, oldest first
    std::uint64_t added = 0;        // keys ever kept
    std::uint64_t taken = 0;        // keys ever taken (or flushed)
    // Once a key finds the buffer full, every key after it is refused until the buffer has
    // been read empty: what is lost is one unbroken stretch of typing, never a hole between
    // kept keys that would shift the keys after it onto the wrong answer.
    bool refusing = false;
    // Where keys were lost: the count of keys kept before each stretch (`added` then).
    std::deque<std::uint64_t> gapsAt;
};

// Appends the keys among `events` while there is room; a function or cursor key, a zero byte
// and its scan code, is kept or lost whole. Returns the number of bytes kept.
std::size_t Add(KeyBuffer& buffer, const std::vector<input::Event>& events);

// The next waiting key; 0 when none waits.
std::uint8_t Take(KeyBuffer& buffer);

// Whether keys were lost between the key taken last and the next one; asking forgets it.
bool TakeGap(KeyBuffer& buffer);

// Throws away every waiting key, and what is known of keys lost among them.
void Clear(KeyBuffer& buffer);

}  // namespace keybuffer
