/*
 * Checks films from the choice of file and rectangle up to a panel that plays them on the native
 * stage while the display is hidden. The fixture plays a film by id, runs frames on a test device
 * and counts the panel's COMPLETE events. The tests then follow the hand-over between film and
 * display: after a normal end, a hide, a damaged file, a disposal or no further state at all.
 */
#include "display/screens/game/GameVideo.h"

#include <gmock/gmock.h>

#include "core/QMGlobals.h"
#include "platform/runtime/Files.h"
#include "platform/scene/Stage.h"
#include "sound/QWSoundController.h"
#include "support/TestRun.h"

namespace qm {
namespace {

using testing::EndsWith;

TEST(FilmTest, SpansTheWidthOfAnyScreen) {
    struct Case {
        PixelSize screen;
        Rect expected;
        int logged;
    };
    // Films are 4:3 and keep the screen's full width. At 1300 wide the height is 975, which leaves
    // 12.5 above and below; at 960 it is 720, which runs 90 over each edge of a 540 high screen.
    // 1340 by 1000 is near enough to 4:3 to be filled without a log line.
    const Case cases[] = {{{1024, 768}, {0, 0, 1024, 768}, 0},
                          {{1340, 1000}, {0, 0, 1340, 1000}, 0},
                          {{1300, 1000}, {0, 12.5, 1300, 975}, 1},
                          {{960, 540}, {0, -90, 960, 720}, 1}};
    for (const auto& [screen, expected, logged] : cases) {
        // Each case needs a run of its own, since the screen is set when the run is built and the
        // log is counted from nothing.
        const test::TestRun run({}, {.facts = {.screen = screen}});
        EXPECT_EQ(filmRectangle(Object()), expected) << screen.width;
        EXPECT_EQ(run.count("STAGE IS NOT THE SAME RATIO AS THE VIDEO"), logged);
    }
}

TEST(FilmTest, DownloadedCopyComesFirstAndOnlySmallIosScreensGetTheLowOne) {
    // The limit is inclusive: a width of 960 still gets the low film, 961 does not.
    const std::tuple<const char*, int, std::string> cases[] = {
        {"Vendor iOS", 960, "/video/low/a.mp4"}, {"Vendor iOS", 961, "/video/a.mp4"}, {"Linux", 960, "/video/a.mp4"}};
    for (const auto& [manufacturer, width, ending] : cases) {
        const test::TestRun run({}, {.facts = {.manufacturer = manufacturer, .screen = {width, 640}}});
        EXPECT_THAT(filmUrl("a.mp4"), EndsWith("/assets" + ending));
        // An empty file will do, as only its presence has to change the answer.
        test::putFile(QMGlobals::VIDEO_DIR() / "a.mp4", "");
        EXPECT_THAT(filmUrl("a.mp4"), EndsWith("/global" + ending));
    }
}

class GameVideoTest : public testing::Test {
protected:
    GameVideoTest() {
        // Bound to the first panel only. A test that puts another panel into video doesn't count
        // that one's completions.
        listener.listen(*video, Event::COMPLETE, [this] { ++completions; });
    }

    void play(std::string_view id) {
        video->setID(id);
        video->show();
        run.frames(3);
    }

    bool completes() {
        // Looks at the running total, so it returns true at once if a film has already ended in
        // this test.
        return run.until([this] { return completions > 0; });
    }

    bool isAudible() {
        run.frames(3);
        return std::ranges::any_of(run.device().lastSound(), [](float sample) { return sample != 0; });
    }

    static DrawList onNativeStage() {
        DrawList list;
        NativeStage::inst().render(Painter(list));
        return list;
    }

    static bool isDisplayVisible() { return Stage::inst().isVisible(); }

    // Declared first, so that it is built before the panel and outlives both panel and listener.
    test::TestRun run;
    Ref<GameVideo> video = make<GameVideo>();
    Object listener;
    int completions = 0;
};

TEST_F(GameVideoTest, FilmHidesTheDisplayUntilHalfASecondAfterTheNextState) {
    play("VideoAllPlay3");
    EXPECT_EQ(run.count("VIDEO ID: allPlay.mp4"), 1);
    EXPECT_FALSE(isDisplayVisible());
    ASSERT_TRUE(completes());
    run.wait(2s);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(run.count("VIDEO FAILED!"), 0);

    activeComponents().hideAll();
    // The half second is 30 frames: after 29 the film still covers the display, and the 30th
    // brings it back.
    run.frames(29);
    EXPECT_FALSE(isDisplayVisible());
    EXPECT_EQ(onNativeStage().size(), 1U);
    run.frames(1);
    EXPECT_TRUE(isDisplayVisible());
    EXPECT_TRUE(onNativeStage().empty());
}

TEST_F(GameVideoTest, HideStopsAFilmWithoutAnEndButNotOneThatStartedSince) {
    play(GameVideo::VIDEO_LOOSER);
    video->hide();
    run.wait(15s);
    EXPECT_EQ(completions, 0);

    video->hide();
    // The new film starts while the stop from the hide above may still be due. Waiting 1 s
    // outlasts that half second and shows that the stop spared the new film.
    play(GameVideo::VIDEO_SINGLE_PLAY);
    run.wait(1s);
    EXPECT_FALSE(isDisplayVisible());
    EXPECT_TRUE(completes());
}

TEST_F(GameVideoTest, FilmThatFailsCountsAsEndedAndTheDisplayComesBack) {
    const std::string whole = readFile(QMGlobals::LOCAL_DIR() / "video/downTheSewers.mp4").value();
    // One copy is no film at all; the other breaks off 100 bytes after the place where "mdat"
    // begins, so its start is intact but its data is cut short.
    for (const auto& damaged : {std::string("not a film"), whole.substr(0, whole.find("mdat") + 100)}) {
        test::putFile(QMGlobals::VIDEO_DIR() / "downTheSewers.mp4", damaged);
        // A good film goes first so that the display is already hidden when the damaged one fails.
        play(GameVideo::VIDEO_ALL_PLAY);
        play(GameVideo::VIDEO_LOOSER);
        EXPECT_TRUE(isDisplayVisible());
    }
    play("video");
    EXPECT_EQ(run.count("VIDEO FILE IS NULL"), 1);
    // Two damaged copies and one id without a film make three; the good films that were cut short
    // don't count.
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(onNativeStage().empty());
}

TEST_F(GameVideoTest, DisplayComesBackWhenNoFurtherStateArrives) {
    play(GameVideo::VIDEO_ALL_PLAY);
    EXPECT_TRUE(run.until(isDisplayVisible));
    EXPECT_TRUE(onNativeStage().empty());
}

TEST_F(GameVideoTest, PanelDisposedDuringAFilmGoesWhenTheFilmDoes) {
    for (const bool hidden : {false, true}) {
        play(GameVideo::VIDEO_ALL_PLAY);
        if (hidden) {
            video->hide();
        }
        video->dispose();
        // The old panel leaves the fixture here and only a weak pointer watches it, so that it
        // expires as soon as the film lets go of it.
        const std::weak_ptr panel = std::exchange(video, make<GameVideo>());
        EXPECT_FALSE(isDisplayVisible());
        EXPECT_TRUE(run.until([&] { return panel.expired(); }));
        EXPECT_TRUE(isDisplayVisible());
    }
    EXPECT_EQ(completions, 1);
}

TEST_F(GameVideoTest, FilmFollowsTheOutputTheScreenAndTheSoundSwitch) {
    play(GameVideo::VIDEO_ALL_PLAY);
    run.device().send(input::Resize{{960, 540}});
    // The film must be drawn once and in the same place whether or not the video layer is
    // available.
    for (const bool available : {true, false}) {
        VideoLayer::inst().setAvailable(available);
        run.frames(1);
        const DrawList drawn = onNativeStage();
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_EQ(drawn[0].matrix.apply(drawn[0].target), (Rect{0, -90, 960, 720}));
    }
    EXPECT_EQ(run.count("TOGGLE VIDEO PLAYER: true"), 1);

    EXPECT_TRUE(run.until([this] { return isAudible(); }, 1s));
    QWSoundController::inst().muteAllSounds();
    EXPECT_FALSE(isAudible());
}

TEST_F(GameVideoTest, PlayerReportsTouchesOnItsPictureOnly) {
    const auto player = make<VideoPlayer>(Rect{0, 0, 1024, 768});
    int touches = 0;
    player->setOnVideoTouchCallback([&] {
        // The callback removes itself while it is running, which the player has to survive; the
        // third tap then finds nothing to call.
        player->setOnVideoTouchCallback({});
        ++touches;
    });
    const auto tap = [&] {
        run.device().send(input::Touch{TouchPhase::began, {9, 9}});
        run.device().send(input::Touch{TouchPhase::ended, {9, 9}});
        run.frames(2);
    };
    player->playVideo(filmUrl("allPlay.mp4"));
    // No frame has run since the film was requested, so there is no picture to touch yet.
    tap();
    EXPECT_EQ(touches, 0);
    tap();
    tap();
    EXPECT_EQ(touches, 1);
}

}  // namespace
}  // namespace qm
