/*
 * Turns notes into the bytes of a MIDI file, held in a string. Each note gives a start and an end
 * event, which are sorted by time because a track stores only the ticks between one event and the
 * next. The track is built before the header, which must state its length.
 */
#include "sim/MidiFile.h"

#include <algorithm>
#include <cstdint>

namespace sim {

namespace {

void writeNumber(std::string& bytes, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Seven bits a byte, highest first, with the top bit set on every byte but the last: 1000 becomes
// 87 68.
void writeVariable(std::string& bytes, std::uint32_t value) {
    std::string reversed(1, static_cast<char>(value & 0x7f));
    while ((value >>= 7) != 0) {
        reversed += static_cast<char>(0x80 | (value & 0x7f));
    }
    bytes.append(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::string midiFile(int program, const std::vector<Note>& notes) {
    struct Event {
        std::uint32_t tick;
        std::string bytes;
    };
    std::vector<Event> events = {{0, {'\xc0', static_cast<char>(program)}}};
    for (const Note& note : notes) {
        const auto key = static_cast<char>(note.key);
        events.push_back(
            {static_cast<std::uint32_t>(note.start * 1000), {'\x90', key, static_cast<char>(note.velocity)}});
        events.push_back({static_cast<std::uint32_t>((note.start + note.seconds) * 1000), {'\x80', key, 0}});
    }
    // Stable, so that at equal ticks the program change stays ahead of the notes, and a note ends
    // before a later one in the list starts on its key.
    std::ranges::stable_sort(events, {}, &Event::tick);
    std::string track;
    writeVariable(track, 0);
    track += "\xff\x51\x03";
    writeNumber(track, 500'000, 3);  // 120 beats a minute, so a beat of 500 ticks is half a second
    std::uint32_t tick = 0;
    for (const Event& event : events) {
        writeVariable(track, event.tick - tick);
        track += event.bytes;
        tick = event.tick;
    }
    // The track ends two seconds after its last event, which leaves time for the last notes to
    // ring.
    writeVariable(track, 2000);
    // The explicit length keeps the closing zero byte, at which a plain literal would be cut
    // short.
    track += std::string("\xff\x2f\x00", 3);

    std::string file = "MThd";
    writeNumber(file, 6, 4);
    writeNumber(file, 0, 2);
    writeNumber(file, 1, 2);
    writeNumber(file, 500, 2);
    file += "MTrk";
    writeNumber(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

}  // namespace sim
