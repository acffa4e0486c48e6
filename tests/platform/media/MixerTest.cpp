#include <gmock/gmock.h>

#include "platform/media/Sound.h"
#include "support/TestRun.h"

namespace platform {
namespace {

/// A second at half of full scale, so that each side of the loudspeaker shows its gain.
constexpr auto STEADY = [] {
    std::array<std::int16_t, EmbeddedSound::RATE> samples{};
    samples.fill(16384);
    return samples;
}();
constexpr EmbeddedSound HUM{"Hum", STEADY};

TEST(MixerTest, VolumeAndPanShareTheSoundBetweenTheSides) {
    struct Case {
        SoundTransform transform;
        double left;
        double right;
    };
    const Case cases[] = {
        {{.volume = 1, .pan = 0}, 1, 1},  {{.volume = 0.5, .pan = 0}, 0.5, 0.5},   {{.volume = 1, .pan = 1}, 0, 1},
        {{.volume = 1, .pan = -1}, 1, 0}, {{.volume = 0.8, .pan = 0.5}, 0.4, 0.8}, {{.volume = 2, .pan = -3}, 1, 0},
    };
    test::TestRun run;
    for (const auto& [transform, left, right] : cases) {
        const Ref<SoundChannel> channel = Sound(HUM).play({}, transform);
        run.frames(1);
        const std::vector<float>& played = run.device().lastSound();
        EXPECT_NEAR(2 * played[played.size() - 2], left, 0.01) << transform.volume << " " << transform.pan;
        EXPECT_NEAR(2 * played.back(), right, 0.01) << transform.volume << " " << transform.pan;

        // A change of balance while it plays glides there within the frame.
        channel->setTransform({.volume = 1, .pan = 1});
        run.frames(1);
        EXPECT_NEAR(2 * played[played.size() - 2], 0, 0.01);
        channel->stop();
        run.frames(2);
    }
}

}  // namespace
}  // namespace platform
