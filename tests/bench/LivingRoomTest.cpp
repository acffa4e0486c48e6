/*
 * Measures simulated rooms from their impulse responses and compares the results with the figures
 * each room claims. reverberationTime and directToReverberantDb need nothing but the response, so
 * they check the claims independently. The last test instead sends sound through a room and
 * isolates what the talkers add.
 */
#include "sim/LivingRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace sim;

/// Seconds for the energy still to come to fall from -5 to -25 dB, times three.
double reverberationTime(Sound response, double low, double high) {
    bandPass(response, low, high);
    // Holds the energy from each sample to the end. The extra last element stays 0 and starts the
    // backward sum.
    std::vector<double> toCome(response.size() + 1);
    for (std::size_t i = response.size(); i-- > 0;) {
        toCome[i] = toCome[i + 1] + static_cast<double>(response[i]) * response[i];
    }
    const auto firstUnder = [&](double db) {
        std::size_t i = 0;
        while (i < response.size() && decibels(toCome[i] / toCome[0]) > db) {
            ++i;
        }
        return static_cast<double>(i) / INPUT_RATE;
    };
    // The marks are 20 dB apart, so three times that stretch stands for the usual fall of 60 dB.
    return 3 * (firstUnder(-25) - firstUnder(-5));
}

double directToReverberantDb(const Sound& response) {
    const std::size_t direct = samplesIn(0.001);
    return decibels(power(std::span(response).first(direct)) * direct /
                    (power(std::span(response).subspan(direct)) * (response.size() - direct)));
}

TEST(LivingRoom, SpansTheReverberationDriftAndDirectSoundThatItClaims) {
    Dice dice(7);
    double worstDirect = 0;
    for (int draw = 0; draw < 12; ++draw) {
        // The middles of twelve equal steps run from 0.042 to 0.958, so the last draw claims -9 *
        // 0.958 = -8.6 dB, which the closing check needs.
        const double share = (draw + 0.5) / 12;
        const LivingRoom room(dice, share);
        const double middle = reverberationTime(room.response(), 500, 2000);
        EXPECT_NEAR(middle, room.reverberationSeconds(), 0.12) << draw;
        EXPECT_LT(reverberationTime(room.response(), 5000, 10'000), 0.85 * middle) << draw;
        EXPECT_NEAR(directToReverberantDb(room.response()), room.directToReverberantDb(), 1.5) << draw;
        EXPECT_NEAR(room.directToReverberantDb(), -9 * share, 1e-9);
        EXPECT_GE(std::abs(room.driftPpm()), 50);
        EXPECT_LE(std::abs(room.driftPpm()), 200);
        worstDirect = std::min(worstDirect, room.directToReverberantDb());
    }
    EXPECT_LT(worstDirect, -8.5);
}

TEST(LivingRoom, HearsPeopleTalking5DbUnderTheProgramme) {
    Dice dice(8);
    const LivingRoom room(dice);
    // In the middle of every band, so that the speaker's and the microphone's edges take little of either.
    const Sound programme = noiseBetween(400, 4000, samplesIn(6), dice);
    const Sound talkers = noiseBetween(400, 4000, samplesIn(6), dice);
    // Both hearings start from a copy of the same room, so that subtracting one from the other
    // leaves the talkers.
    const Sound alone = LivingRoom(room).hear(programme);
    Sound others = LivingRoom(room).hear(programme, talkers);
    std::ranges::transform(others, alone, others.begin(), std::minus());
    EXPECT_NEAR(decibels(power(others) / power(alone)), -5, 1);
}

}  // namespace
