#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/detector/receiver/Receiver.h"
#include "platform/media/Resampler.h"
#include "sim/LivingRoom.h"
#include "sim/Room.h"

namespace {

using namespace sim;
using namespace platform::mark;

constexpr double TOLERANCE = 0.02;
constexpr double FLOOR_DB = -30;

/// Made-up music with the faint hiss of a recording under it. The mark hides under the programme's own sound, and
/// between the lines of made-up instruments there is none.
Sound recordedMusic(double seconds, Dice& dice) {
    Sound sound = music(seconds, dice);
    addAt(sound, noise(seconds, 1, dice), power(sound), FLOOR_DB);
    return sound;
}

struct Reading {
    double heard;
    int episode;
    /// Where in the soundtrack the sound would have begun, had it played without a seek.
    double origin;
};

std::vector<Reading> listen(std::span<const float> sound) {
    constexpr std::size_t PIECE = 1111;
    Receiver receiver;
    std::vector<Reading> readings;
    for (std::size_t end = PIECE; end <= sound.size(); end += PIECE) {
        if (const auto fix = receiver.push(sound.subspan(end - PIECE, PIECE)).fix) {
            const double heard = static_cast<double>(end) / INPUT_RATE;
            readings.push_back({heard, fix->episode, fix->seconds - START_SECONDS - heard});
        }
    }
    return readings;
}

/// Expects every reading to follow `before` until one follows `after`, and gives the time of that one.
double timeOfChange(const std::vector<Reading>& readings, Reading before, Reading after) {
    const auto follows = [](const Reading& reading, const Reading& truth) {
        return reading.episode == truth.episode && std::abs(reading.origin - truth.origin) < TOLERANCE;
    };
    const auto change = std::ranges::find_if(readings, [&](const Reading& r) { return follows(r, after); });
    for (auto reading = readings.begin(); reading != readings.end(); ++reading) {
        EXPECT_TRUE(follows(*reading, reading < change ? before : after))
            << "at " << reading->heard << " s: episode " << reading->episode << " from " << reading->origin;
    }
    return change == readings.end() ? std::numeric_limits<double>::infinity() : change->heard;
}

/// A pure tone that swells and dies away.
Sound tone(double hertz, double seconds) {
    Sound sound(samplesIn(seconds));
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double swell = std::pow(std::sin(std::numbers::pi * i / sound.size()), 2);
        sound[i] = static_cast<float>(0.5 * swell * std::sin(2 * std::numbers::pi * hertz * i / INPUT_RATE));
    }
    return sound;
}

TEST(Receiver, LocksWithinTwoSecondsAndFollowsAChangeOfEpisode) {
    Dice dice(2);
    const Sound programme = music(10, dice);
    Sound sound = excerpt(marked(programme, FIRST_EPISODE), 5.1, 3);
    append(sound, excerpt(marked(programme, LAST_EPISODE), 0, 3));

    const std::vector<Reading> readings = listen(sound);
    ASSERT_FALSE(readings.empty());
    EXPECT_LE(readings.front().heard, 2);
    EXPECT_LE(timeOfChange(readings, {0, FIRST_EPISODE, 5.1}, {0, LAST_EPISODE, -3}), 3 + 2);
}

TEST(Receiver, FollowsASeekByWholeFramesAcrossANoisyRoom) {
    Dice dice(3);
    const Sound sent = marked(recordedMusic(26, dice), 56);
    Sound sound = excerpt(sent, 1, 8);
    append(sound, excerpt(sent, 9 + 3 * FRAME_SECONDS, 8));

    const std::vector<Reading> readings = listen(Room(dice).hear(sound, music(16, dice)));
    ASSERT_FALSE(readings.empty());
    EXPECT_LT(readings.front().heard, 8);
    EXPECT_LE(timeOfChange(readings, {0, 56, 1}, {0, 56, 1 + 3 * FRAME_SECONDS}), 8 + 8);
}

/// The longest wait for a reading, from `from` to `to` seconds heard.
double longestGap(const std::vector<Reading>& readings, double from, double to) {
    double longest = 0;
    for (std::size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].heard > from && readings[i - 1].heard < to) {
            longest = std::max(longest, readings[i].heard - readings[i - 1].heard);
        }
    }
    return longest;
}

/// As heard from a loudspeaker whose clock runs `ppm` fast.
Sound drifted(const Sound& sound, int ppm) {
    constexpr int MILLION = 1'000'000;
    return platform::resample(sound, MILLION + ppm, MILLION);
}

// A noise drowns the mark soon after the first reading, before the tracker has measured the loudspeaker's pace, and
// so long that the followed timeline drifts out of the tracker's reach. Searches find the same timeline once the
// noise stops, and it is followed from there.
TEST(Receiver, FollowsTheTimelineAgainAfterANoiseHasDrownedItForLong) {
    Dice dice(10);
    constexpr double BEFORE = 1.2;
    constexpr double NOISE = 30;
    constexpr double AFTER = 8;
    const Sound programme = recordedMusic(BEFORE + NOISE + AFTER, dice);
    Sound drowned(samplesIn(BEFORE));
    append(drowned, noise(NOISE, 1, dice));
    Sound sound = marked(programme, 56);
    addAt(sound, drowned, power(programme), 15);
    for (const int ppm : {-97, 160}) {
        SCOPED_TRACE(testing::Message() << ppm << " ppm");
        const std::vector<Reading> readings = listen(drifted(sound, ppm));
        EXPECT_LE(timeOfChange(readings, {}, {0, 56, 0}), BEFORE);
        ASSERT_FALSE(readings.empty());
        EXPECT_GE(readings.back().heard, BEFORE + NOISE + AFTER - 1);
        EXPECT_LE(longestGap(readings, BEFORE + NOISE, BEFORE + NOISE + AFTER), NOISE + 4);
    }
}

// Soon after the first reading the mark turns so faint that no search shorter than a minute hears it. The tracker,
// which had no time to measure the loudspeaker's pace, drifts away from the timeline and confirms nothing more, but
// goes on: once it has confirmed nothing for 40 s, the search of a minute finds the timeline again, 46 s in at the
// earliest.
TEST(Receiver, FindsTheFollowedTimelineAgainInAMinuteOfAMarkTooFaintForTheTracker) {
    constexpr double STRONG = 1.5;
    const struct {
        unsigned seed;
        double length;
    } draws[] = {{8, 50}, {5, 66}};
    for (const auto& draw : draws) {
        SCOPED_TRACE(testing::Message() << "seed " << draw.seed);
        Dice dice(draw.seed);
        const Sound programme = recordedMusic(draw.length, dice);
        Sound sound = excerpt(marked(programme, 300, 6), 0, STRONG);
        append(sound, excerpt(marked(programme, 300, -10), STRONG, draw.length - STRONG));
        const std::vector<Reading> readings = listen(drifted(Room(dice).hear(sound), 160));
        EXPECT_LE(timeOfChange(readings, {}, {0, 300, 0}), STRONG);
        ASSERT_FALSE(readings.empty());
        EXPECT_GE(readings.back().heard, 46);
    }
}

// After a seek by whole frames, a search may still find the old timeline in the sound from before the seek, since
// pilot and id run on through it: where the tracker does not confirm that sound (a room whose reverberation is far
// stronger than the direct sound), what a search finds of the followed timeline is read only if the newest sound bears
// it out by itself. The tracker weighs the last seconds together, but confirms the old timeline for no more than a
// couple of seconds on them.
TEST(Receiver, DropsTheOldMomentSoonAfterASeekThatASearchStillHears) {
    Dice dice(34);
    constexpr double SEEK = 16;
    const Sound sent = marked(recordedMusic(60, dice), 56);
    Sound sound = excerpt(sent, 1, SEEK);
    append(sound, excerpt(sent, 1 + SEEK + 3 * FRAME_SECONDS, 12));
    const std::vector<Reading> readings = listen(LivingRoom(dice, 1.0).hear(sound));
    EXPECT_FALSE(readings.empty());
    for (const Reading& reading : readings) {
        EXPECT_FALSE(reading.heard > SEEK + 2 && std::abs(reading.origin - 1) < TOLERANCE) << "at " << reading.heard;
    }
}

// Each lap has counters of its own. Heard well into a lap; from just before a lap's end, out of silence, so that the
// first search hears more of the lap that ends than of the next; and on across a lap's end, which the readings pass
// as if it were not there.
TEST(Receiver, ReadsTheTimeInAnyLapAndOnIntoTheNext) {
    Dice dice(9);
    constexpr double LAP_SECONDS = SLOTS * FRAME_SECONDS;
    constexpr double SILENCE = 0.5;
    Sound afterSilence(samplesIn(SILENCE));
    append(afterSilence, music(6, dice));
    const std::pair<double, Sound> cases[] = {{3.5 * 3600, music(6, dice)},
                                              {3 * LAP_SECONDS - SILENCE - 0.3, afterSilence}};
    for (const auto& [start, programme] : cases) {
        SCOPED_TRACE(start);
        const std::vector<Reading> readings = listen(marked(programme, 56, 0, start));
        EXPECT_LE(timeOfChange(readings, {}, {0, 56, start}), 2);
    }
    const std::vector<Reading> readings = listen(marked(music(16, dice), 56, 0, LAP_SECONDS - 8));
    EXPECT_LE(longestGap(readings, 8, 16), longestGap(readings, 0, 8));
}

// Judged on several programmes, since one may happen to spare the pilot's match at the echo.
TEST(Receiver, IsNotMisledByAStrongEchoOfWholeSlots) {
    for (const unsigned seed : {4, 14, 24}) {
        Dice dice(seed);
        const Sound sent = marked(music(36, dice), 56);
        // After a seek by as many frames as the echo is slots late, one counter matches the old timeline again.
        for (const int slots : {1, 10}) {
            Sound sound = excerpt(sent, 0, 3);
            append(sound, excerpt(sent, 3 + slots * FRAME_SECONDS, 3));
            for (const float gain : {0.9f, 1.3f}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << slots << " slots at " << gain);
                const auto readings = listen(withEcho(sound, slots * SLOT * INPUT_RATE / platform::mark::RATE, gain));
                EXPECT_LE(timeOfChange(readings, {0, 56, 0}, {0, 56, slots * FRAME_SECONDS}), 3 + 2);
            }
        }
    }
}

/// Short loud bursts of noise, as of hands clapping or a door, every `seconds` over `length`.
Sound claps(double length, double seconds, Dice& dice) {
    Sound sound(samplesIn(length));
    for (double at = 0.3; at + 0.1 < length; at += seconds) {
        const Sound clap = noise(0.1, 1, dice);
        std::ranges::copy(clap, sound.begin() + static_cast<std::ptrdiff_t>(samplesIn(at)));
    }
    return sound;
}

TEST(Receiver, IsNotDrownedByLoudSoundInTheRoom) {
    Dice dice(7);
    constexpr double LENGTH = 12;
    const Sound programme = recordedMusic(LENGTH, dice);
    const Sound sent = marked(programme, 77);
    // Each is unmarked; the bursts and the tone are louder than the programme and would take over unweighed sound. The
    // hiss, a little under the programme, covers the mark's whole band at all times, so it takes the long searches to
    // hear the mark under it.
    const struct {
        const char* name;
        Sound sound;
        double level;
        double lock;
    } others[] = {
        {"claps", claps(LENGTH, 0.7, dice), 15, 1.1},
        {"a whistle", tone(2500, LENGTH), 15, 1.1},
        {"hiss", noise(LENGTH, 1, dice), -5, 8.5},
    };
    for (const auto& other : others) {
        Sound sound = sent;
        addAt(sound, other.sound, power(programme), other.level);
        EXPECT_LE(timeOfChange(listen(sound), {}, {0, 77, 0}), other.lock) << other.name;
    }
}

TEST(Receiver, WaitsForAFaintMarkAndHearsItWithinTheLongestSearch) {
    Dice dice(8);
    // So faint that only a long search finds it, and only after it has begun.
    constexpr double UNMARKED = 4;
    const Sound programme = recordedMusic(28, dice);
    Sound sound = excerpt(programme, 0, UNMARKED);
    append(sound, excerpt(marked(programme, 300, -8), UNMARKED, 24));
    const double lock = timeOfChange(listen(Room(dice).hear(sound)), {}, {0, 300, 0});
    EXPECT_GT(lock, UNMARKED);
    EXPECT_LE(lock, UNMARKED + 16);
}

TEST(Receiver, HearsAMarkTooFaintForTheLongestSearchInAllTheSoundThatItHolds) {
    // No 16 s of this sound show the pilot clear of chance, so no reading comes before the first search of all that is
    // held, 22 s in; the 30 s that the receiver holds by the end do.
    Dice dice(5);
    const Sound programme = recordedMusic(32, dice);
    const double lock = timeOfChange(listen(Room(dice).hear(marked(programme, 300, -11))), {}, {0, 300, 0});
    EXPECT_GE(lock, 22);
    EXPECT_LE(lock, 31);
}

TEST(Receiver, HearsAMarkTooFaintForHalfAMinuteInAMinuteOfIt) {
    // No 32 s of this sound show the pilot and the counters clear of chance, so no search of that much reads it; the
    // first search of a minute, 46 s in, hears all 46 s that are held, and the tracker started from what it finds
    // confirms the timeline a few seconds later.
    Dice dice(5);
    constexpr double LENGTH = 66;
    const Sound programme = recordedMusic(LENGTH, dice);
    const double lock = timeOfChange(listen(Room(dice).hear(marked(programme, 300, -11.5))), {}, {0, 300, 0});
    EXPECT_GE(lock, 46);
    EXPECT_LE(lock, 56);
}

TEST(Receiver, TellsTheDirectSoundFromALateEcho) {
    Dice dice(6);
    const Sound sent = marked(music(3, dice), 56);
    EXPECT_LE(timeOfChange(listen(withEcho(sent, samplesIn(0.15), 1.3f)), {}, {0, 56, 0}), 2);
}

TEST(Receiver, TakesNoRingingUnderATuneForTheDirectSound) {
    // Heard only between a note's harmonics, the mark's match rings at the note's period on either side of each path.
    Dice dice(3);
    const struct {
        double hertz;
        int harmonics;
    } notes[] = {{147, 40}, {245, 8},  {245, 40}, {147, 20}, {196, 40},
                 {220, 30}, {165, 30}, {245, 20}, {294, 30}, {110, 40}};
    for (const auto& note : notes) {
        Sound tune = harmonics(note.hertz, note.harmonics, 0.05, 8);
        addAt(tune, noise(8, 1, dice), power(tune), -40);
        const std::vector<Reading> readings = listen(Room(dice).hear(marked(tune, 56)));
        EXPECT_FALSE(readings.empty()) << note.hertz << " Hz";
        for (const Reading& reading : readings) {
            // The room's clock drifts by up to 0.8 ms over the sound.
            EXPECT_NEAR(reading.origin, 0, 0.0015)
                << note.hertz << " Hz, " << note.harmonics << " harmonics, at " << reading.heard << " s";
        }
    }
}

TEST(Receiver, HearsNothingInUnmarkedOrBrokenSoundAndRecovers) {
    Dice dice(5);
    Sound sound(samplesIn(1));
    append(sound, music(3, dice));
    append(sound, tone(1000, 1));
    Sound clipped = noise(2, 1, dice);
    std::ranges::for_each(clipped, [](float& sample) { sample = std::copysign(1.0f, sample); });
    clipped[100] = std::numeric_limits<float>::quiet_NaN();
    clipped[200] = std::numeric_limits<float>::infinity();
    clipped[300] = std::numeric_limits<float>::lowest();
    append(sound, clipped);
    append(sound, marked(music(3, dice), 300));

    const double lock = timeOfChange(listen(sound), {}, {0, 300, -7});
    EXPECT_GT(lock, 7);
    EXPECT_LE(lock, 7 + 2.1);
}

// Through a living room whose reverberation drowns the direct sound, the mark is faint most of the time: the readings
// come on without a break long enough for the app to lose sync, though no few seconds of sound would bear the
// timeline out by themselves.
TEST(Receiver, HoldsTheTimelineThroughAFaintLivingRoom) {
    constexpr double LENGTH = 60;
    for (const unsigned seed : {11, 13}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Dice dice(seed);
        const Sound sent = marked(recordedMusic(LENGTH, dice), 56);
        const std::vector<Reading> readings = listen(LivingRoom(dice, 0.9).hear(sent));
        ASSERT_FALSE(readings.empty());
        EXPECT_LE(readings.front().heard, 12);
        EXPECT_LE(longestGap(readings, readings.front().heard, LENGTH), 6);
    }
}

// While the tracker still hears its timeline in the newest sound, what a short search finds of another moment of the
// same episode is not read: chance matches the counters of some other moment in one search of half a second in
// thousands, and three seconds of another moment whose mark is 10 dB stronger than the followed one do the same at
// once.
TEST(Receiver, KeepsTheFollowedMomentThroughAStrongerSnatchOfAnother) {
    Dice dice(41);
    constexpr double SNATCH = 12;
    constexpr double OTHER = 900;
    const Sound programme = recordedMusic(24, dice);
    Sound sound = marked(programme, 56);
    const Sound other = markOf(excerpt(programme, SNATCH, 3), 56, 10, OTHER);
    std::transform(other.begin(), other.end(), sound.begin() + samplesIn(SNATCH), sound.begin() + samplesIn(SNATCH),
                   std::plus());
    const std::vector<Reading> readings = listen(sound);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(timeOfChange(readings, {0, 56, 0}, {0, 56, OTHER - SNATCH}), std::numeric_limits<double>::infinity());
    EXPECT_GE(readings.back().heard, 23);
}

}  // namespace
