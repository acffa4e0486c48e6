/*
 * Plays known samples through the sound engine and checks what reaches the simulated loudspeaker,
 * how many sounds stay alive and what is logged or stored. The fixture's TestRun supplies time, 60
 * frames to the second, and its restart lets a test see which settings outlive the program.
 * QWSoundController is tested directly first, then through QMSound, which adds the player's mute
 * choice and the move to the background.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "platform/net/Url.h"
#include "sound/QMSound.h"
#include "sound/QWSoundController.h"
#include "sound/QWSoundEvent.h"
#include "support/TestRun.h"

namespace qm {
namespace {

using namespace platform;
using testing::ElementsAre;

constexpr double NEAR = 0.005;

/// Half a second at half of full scale, so that the loudspeaker shows a channel's gain.
constexpr auto STEADY = [] {
    // Half of full scale leaves room for two channels at full gain, so a channel doubled by
    // mistake shows as 2 and is not lost in clipping.
    std::array<std::int16_t, EmbeddedSound::RATE / 2> samples{};
    samples.fill(16384);
    return samples;
}();
constexpr EmbeddedSound HUM{"Hum", STEADY};
constexpr EmbeddedSound DRONE{"Drone", STEADY};

class SoundTest : public testing::Test {
protected:
    static QWSoundController& engine() { return QWSoundController::inst(); }
    static std::size_t liveSounds() { return engine().soundGroup().sounds().size(); }
    static nlohmann::json stored() { return NamedStore("vop_sound_setting").get("settings"); }

    /// Runs a frame, and gives the gain on the right at its end.
    double gain() {
        run.frames(1);
        // The last sample belongs to the right side and the first to the left. Doubling makes up
        // for the half-scale samples: 0.5 heard means a gain of 1.
        return 2 * run.device().lastSound().back();
    }

    bool isAudible() {
        run.frames(2);
        return std::ranges::any_of(run.device().lastSound(), [](float sample) { return sample != 0; });
    }

    test::TestRun run;
};

TEST_F(SoundTest, PlaysOnceMoreThanItsLoopsThenLeavesNothingBehind) {
    std::vector<std::string> events;
    Object listener;
    // A weak pointer leaves the engine as the only owner, so its expiry shows that the engine has
    // let go.
    const std::weak_ptr sound = engine().playSound(&HUM, {.loops = 2});
    for (const auto type : {QWSoundEvent::COMPLETE, QWSoundEvent::PRE_DESTROY, QWSoundEvent::DESTROY}) {
        listener.listen(*sound.lock(), type, [&](Event& event) { events.push_back(event.type()); });
    }
    // Two loops mean three plays of 0.5 s, which end at 1.5 s: nothing has been reported at 1.4 s
    // and everything has at 1.6 s.
    run.wait(1.4s);
    EXPECT_TRUE(events.empty());
    run.wait(0.2s);
    EXPECT_EQ(run.count("@sound Hum"), 3);
    EXPECT_THAT(events, ElementsAre("preDestroy", "destroy", "complete"));
    EXPECT_TRUE(sound.expired());
    EXPECT_EQ(run.count("[object QWSoundObject] FADE IN VALUE: 0"), 1);
}

TEST_F(SoundTest, VolumeIsOwnTimesGroupWithinLimits) {
    const auto sound = engine().playSound(&HUM, {.volume = 0.5, .loops = std::numeric_limits<int>::max()});
    EXPECT_EQ(sound->loops(), -1);
    QWSoundGroup& group = engine().soundGroup();
    group.setVolume(0.8);
    EXPECT_NEAR(gain(), 0.4, NEAR);

    group.mute();
    // Ignored because the group is muted: the gain afterwards is still 0.5 * 0.8 = 0.4, not 0.8.
    sound->setVolume(1);
    EXPECT_EQ(gain(), 0);
    group.unmute();
    EXPECT_NEAR(gain(), 0.4, NEAR) << "a volume set while muted is ignored";

    // Both values are above the limit, and the gain stops at 1 instead of reaching 4.5.
    group.setVolume(1.5);
    sound->setVolume(3);
    EXPECT_NEAR(gain(), 1, NEAR);
    // Panning left turns down the right side alone, to 1 - 0.75 = 0.25; the left keeps its full
    // gain.
    sound->setPan(-0.75);
    EXPECT_NEAR(gain(), 0.25, NEAR);
    EXPECT_NEAR(2 * run.device().lastSound().front(), 1, NEAR);
}

TEST_F(SoundTest, DelayedSoundStartsOnTimeUnlessStoppedFirst) {
    engine().playSound(&HUM, {.delay = 1.5s});
    // This sound and the next would be due at frame 60, so silence at frame 89 shows that
    // destroying and stopping both cancel a wait. The first sound is due at frame 90.
    engine().playSound(&DRONE, {.delay = 1s})->destroy();
    engine().playSound(&DRONE, {.delay = 1s, .manualDestroy = true})->stop();
    run.frames(89);
    EXPECT_EQ(run.count("@sound"), 0);
    run.frames(1);
    EXPECT_EQ(run.count("@sound"), 1);
}

TEST_F(SoundTest, PauseHoldsPositionAndFadeAndNeverMakesASecondChannel) {
    const auto sound = engine().playSound(&HUM, {.fadeIn = 0.4s});
    run.wait(0.2s);
    engine().pauseAllSounds();
    // A sound asked for during the pause has to wait for the resume as well.
    engine().playSound(&DRONE, {.volume = 0.1});
    run.wait(2s);
    EXPECT_EQ(gain(), 0);
    EXPECT_NEAR(sound->position().count(), 0.2, NEAR);

    engine().resumeAllSounds();
    // Resuming twice must not start a second channel, which would push the gain above 0.5 + 0.1.
    engine().resumeAllSounds();
    EXPECT_NEAR(gain(), 0.5 + 0.1, NEAR);
    // The first sound resumes at 0.2 s and needs only 0.3 s more; the other began at the resume
    // and lasts 0.5 s.
    run.wait(0.3s);
    EXPECT_EQ(liveSounds(), 1U) << "the one started in the pause plays from its beginning";
    run.wait(0.2s);
    EXPECT_EQ(liveSounds(), 0U);
}

TEST_F(SoundTest, EveryFadeOutEnds) {
    // One sound plays endlessly, one is still waiting and one was never started. The last two have
    // no running channel to fade, yet their callback must come too.
    const QWSoundParams waysToWait[] = {{.loops = -1}, {.delay = 9s}, {.manualPlay = true}};
    // The times cover no fade at all, one shorter than a frame and one of many frames.
    for (const Seconds time : {0.0s, 0.004s, 0.3s}) {
        for (const auto& options : waysToWait) {
            int calls = 0;
            engine().playSound(&HUM, options)->fadeOut(time, [&] { ++calls; });
            run.wait(time + 2 * FRAME_TIME);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(liveSounds(), 0U);
        }
    }
}

TEST_F(SoundTest, KeptSoundGoesOnFromWhereItStopped) {
    const auto sound = engine().playSound(&HUM);
    run.wait(0.3s);
    // The last argument keeps the sound alive after the fade, so it can be played again.
    sound->fadeOut(0s, {}, false);
    // Resuming everything must not wake a sound that was stopped on its own.
    engine().pauseAllSounds();
    engine().resumeAllSounds();
    EXPECT_FALSE(isAudible());
    EXPECT_NEAR(sound->play()->position().count(), 0.3, NEAR);
    sound->play(true);
    run.frames(1);
    EXPECT_NEAR(gain(), 1, NEAR) << "a restart replaces the channel";
    run.wait(1s);
    // The sound has run out by now, but a kept sound stays in its group.
    EXPECT_EQ(liveSounds(), 1U);
}

TEST_F(SoundTest, MusicCrossfadesAndStopSoundCanChooseByType) {
    engine().playMusic(&HUM);
    run.wait(2.1s);
    engine().playMusic(&DRONE, {.fadeIn = 1s});
    run.wait(0.25s);
    // A quarter into the crossfade the new music is at about 0.25 and the old at 0.75. The old one
    // lasts only 0.5 s, so it must have been repeating to be heard here.
    EXPECT_NEAR(gain(), 1, 0.02);
    run.wait(1s);
    ASSERT_EQ(engine().musicGroup().sounds().size(), 1U);

    // With true, only a sound of the given type is stopped, so the other music plays on. Without
    // it the type is not looked at, and the music counts as stopped at once, before another frame
    // has run.
    engine().stopSound(&HUM, 1s, true);
    EXPECT_TRUE(engine().isMusicPlaying());
    engine().stopSound(&HUM, 1s);
    EXPECT_FALSE(engine().isMusicPlaying());
}

TEST_F(SoundTest, CompletionCallbackGetsTheArgumentsThatItCanTake) {
    std::vector<int> calls;
    const auto takesOne = [&](const std::any& value) { calls.push_back(std::any_cast<int>(value)); };
    engine().playSound(&HUM, {.onComplete = [&] { calls.push_back(0); }});
    engine().playSound(&HUM, {.onComplete = takesOne});
    // A callback for one argument gets the first of the two, with a warning. The one above has no
    // argument to get, so it is not called and warns instead.
    engine().playSound(&HUM, {.onComplete = takesOne, .onCompleteParams = {{1, 2}}});
    run.wait(1s);
    EXPECT_THAT(calls, ElementsAre(0, 1));
    EXPECT_EQ(run.count("WARNING: No argument supplied"), 1);
    EXPECT_EQ(run.count("WARNING: onComplete function can't accept"), 1);
}

TEST_F(SoundTest, SoundFromAnAddressPlaysOnceLoadedOrGoesWhenItCannotBe) {
    const auto film = applicationFolder() / "assets/video/allPlay.mp4";
    const auto sound = engine().playSound(nullptr, {.url = fileUrl(film)});
    engine().playSound(nullptr, {.url = fileUrl(run.documents() / "gone.wav")});
    // The file has not been loaded yet, so there is nothing to play; the sound starts by itself
    // later.
    EXPECT_FALSE(sound->play());
    run.wait(0.5s);
    EXPECT_GT(sound->position(), 0.4s);
    EXPECT_EQ(liveSounds(), 1U);
}

TEST_F(SoundTest, GroupsAreMadeOnDemandAndRefuseBeyondTheirLimit) {
    engine().playSoundClass(&HUM);
    EXPECT_EQ(run.count("QWSoundManager - No group with key [] , making a new one!"), 1);
    // Adding a group under the same key starts a new count: the sound already playing does not use
    // up one of the two places.
    engine().addSoundGroup("", 2);
    EXPECT_TRUE(engine().playSoundClass(&HUM));
    EXPECT_TRUE(engine().playSoundClass(&HUM));
    EXPECT_FALSE(engine().playSoundClass(&HUM));
}

TEST_F(SoundTest, SoundOffIsStoredAndSurvivesARestart) {
    QMSound::inst().init();
    EXPECT_FALSE(isAudible());
    // Nothing is stored until the player makes a choice.
    EXPECT_TRUE(stored().is_null());
    EXPECT_TRUE(QMSound::inst().toggleMute());
    EXPECT_EQ(stored(), R"({"mute": true, "groups": [{"key": "music", "volume": 1, "mute": false},
                                                     {"key": "sounds", "volume": 1, "mute": false}]})"_json);
    run.restart();
    QMSound::inst().init();
    EXPECT_EQ(run.count("QWSoundController - version 2.0.6 initilizing  with cached vars"), 1);
    QMSound::inst().playSFX(QMSound::SFX_OPENING_SCREEN);
    // Coming back from the background must not lift a mute that the player chose.
    QMSound::inst().deactivate();
    QMSound::inst().activate();
    EXPECT_FALSE(isAudible());

    EXPECT_FALSE(QMSound::inst().toggleMute());
    EXPECT_TRUE(isAudible()) << "what began muted is heard to its end";
    run.restart();
    EXPECT_FALSE(engine().soundGroup().isMute()) << "the global flag outweighs the groups' stored mutes";
}

TEST_F(SoundTest, BackgroundIsSilentWithoutChangingTheChoice) {
    QMSound::inst().init();
    QMSound::inst().playSFX("sfx_all_play_cymbols");
    QMSound::inst().playSFX("sfx_all_play_cymbals");
    // Just one of the two spellings starts the sound.
    EXPECT_EQ(run.count("@sound QMSFXAllPlayCymbals"), 1);
    QMSound::inst().deactivate();
    EXPECT_FALSE(isAudible());
    QMSound::inst().activate();
    EXPECT_TRUE(isAudible());
    QMSound::inst().deactivate();
    // Restarting while in the background shows that this silence is not stored as the player's
    // mute.
    run.restart();
    EXPECT_FALSE(engine().isMute());
}

TEST_F(SoundTest, DamagedSettingsKeepWhatIsSound) {
    // The first value is no list at all. In the second, each entry fails in its own way: no
    // object, a key that is no text, and a known key with values of the wrong type. The global
    // mute is kept and the volume falls back to 1.
    for (const char* groups : {"7", R"([null, {"key": 1}, {"key": "sounds", "volume": "loud", "mute": []}])"}) {
        NamedStore("vop_sound_setting").set("settings", {{"mute", true}, {"groups", nlohmann::json::parse(groups)}});
        run.restart();
        EXPECT_TRUE(engine().isMute());
        EXPECT_EQ(engine().soundGroup().getVolume(), 1);
    }
}

}  // namespace
}  // namespace qm
