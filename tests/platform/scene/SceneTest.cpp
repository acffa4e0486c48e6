/*
 * Drives the scene layer as a device would: touches are sent in, frames are run, and the
 * positions, events and log lines that result are compared with values worked out by hand. The
 * Scene fixture starts the shared Stage before each of its tests and moves time on through its
 * TestRun, where 60 frames make a second. Nothing sent or scheduled shows its effect until frames
 * have run, so the order of actions, frames and checks matters throughout. Easing curves are plain
 * functions and are tested without the fixture.
 */
#include <gmock/gmock.h>

#include "platform/scene/AssetStore.h"
#include "platform/scene/Button.h"
#include "platform/scene/Png.h"
#include "platform/scene/ScrollText.h"
#include "platform/scene/Stage.h"
#include "support/TestRun.h"

namespace platform {
namespace {

using testing::ElementsAre;

// Four bytes of 255 for each pixel give opaque white. Starting the product with std::size_t keeps
// it from being worked out in int.
std::string whitePng(int side) {
    return encodePng({{side, side}, std::vector<std::uint8_t>(std::size_t{4} * side * side, 255)});
}

class Scene : public testing::Test {
protected:
    Scene() { stage.start(); }

    // Each touch gets a frame of its own, so it has been handled before the caller checks anything
    // or sends the next one.
    void touch(TouchPhase phase, double x, double y) {
        run.device().send(input::Touch{phase, {x, y}});
        run.frames(1);
    }

    /// Loads a folder of the documents folder, and returns the progress that was reported.
    std::vector<double> load(const std::string& folder) {
        std::vector<double> progress;
        store.enqueue(run.documents() / folder);
        // The callback refers to the local vector, so loading has to be finished within the two
        // frames that follow.
        store.load(stage, [&](double fraction) { progress.push_back(fraction); });
        run.frames(2);
        return progress;
    }

    /// The font "mono": at size 10 every character is 10 wide and a line 12 high.
    void loadFont() {
        test::putFile(run.documents() / "fonts/mono.png", whitePng(16));
        // The font is described at size 20, so size 10 halves the advance of 20 and the line
        // height of 24. Besides the space only character 63, the question mark, is defined, and it
        // stands in for the other characters.
        test::putFile(run.documents() / "fonts/mono.fnt", R"(<font><info size="20"/><common lineHeight="24"/><chars>
            <char id="32" xadvance="20"/><char id="63" width="16" height="16" xadvance="20"/></chars></font>)");
        load("fonts");
    }

    test::TestRun run;
    Stage& stage = Stage::inst();
    // With 2 here, an atlas region 20 pixels wide makes an image 10 wide.
    AssetStore store{2};
};

TEST_F(Scene, BoundsAndHitsFollowPivotScaleAndRotation) {
    const auto parent = stage.add<Sprite>();
    parent->setPosition(100, 100);
    const auto quad = parent->add<Quad>(40, 10);
    quad->alignPivot();
    parent->setScale(2);
    parent->setRotation(degrees(90));

    // About the parent's origin the centred quad spans 40 by 10, then 80 by 20 once scaled and 20
    // by 80 once turned. On the stage that is x from 90 to 110 and y from 60 to 140, so (105, 135)
    // hits, while (135, 105) would hit only without the turn.
    EXPECT_NEAR(quad->stageBounds().y, 60, 1e-9);
    EXPECT_NEAR(parent->width(), 20, 1e-9);
    EXPECT_EQ(stage.hitTest({105, 135}), quad.get());
    EXPECT_EQ(stage.hitTest({135, 105}), nullptr);
    parent->setTouchable(false);
    EXPECT_EQ(stage.hitTest({105, 135}), nullptr);
}

TEST_F(Scene, ATouchStaysWithItsObjectAndOutlivesIt) {
    stage.setStageSize(512, 384);
    const auto quad = stage.add<Quad>(10, 10);
    std::vector<double> seenByQuad;
    std::vector<TouchPhase> seenByStage;
    quad->onTouch(*quad, [&](const Touch& touch) { seenByQuad.push_back(touch.position.x); });
    stage.onTouch(stage, [&](const Touch& touch) { seenByStage.push_back(touch.phase); });

    touch(TouchPhase::began, 10, 10);
    // A second press while the first is still down is dropped; otherwise the quad would also have
    // seen x = 6.
    touch(TouchPhase::began, 12, 10);
    // Device units are twice the stage's units here, so 600 arrives as 300. That is far outside
    // the quad, which still gets the move because the touch began on it.
    touch(TouchPhase::moved, 600, 10);
    quad->dispose();
    touch(TouchPhase::ended, 600, 10);
    EXPECT_THAT(seenByQuad, ElementsAre(5, 300));
    EXPECT_THAT(seenByStage, ElementsAre(TouchPhase::began, TouchPhase::moved, TouchPhase::ended));
}

TEST_F(Scene, ATapForgivesFiftyUnitsAndNoMore) {
    const auto button = stage.add<Button>(Texture::white(), Texture::white());
    button->setSize(100, 100);
    int taps = 0;
    stage.listen(stage, Event::TRIGGERED, [&] { ++taps; });
    // The button ends at x = 100, so 150 is exactly 50 outside and 151 is too far. Coming back
    // inside does not revive a lost press, so the count is still 1 after the second round.
    for (const double furthest : {150, 151}) {
        touch(TouchPhase::began, 50, 50);
        touch(TouchPhase::moved, furthest, 50);
        touch(TouchPhase::moved, 50, 50);
        touch(TouchPhase::ended, 50, 50);
        EXPECT_EQ(taps, 1) << furthest;
    }
}

TEST_F(Scene, OnlyChangesOnShowAskForAFrame) {
    const auto group = stage.add<Sprite>();
    const auto quad = group->add<Quad>(10, 10);
    // Reading the flag also clears it, so each check covers just what happened since the one
    // before.
    EXPECT_TRUE(takeScreenChanged());
    // The quad is already at x = 0, so setting it again changes nothing.
    quad->setX(0);
    EXPECT_FALSE(takeScreenChanged());
    group->setVisible(false);
    EXPECT_TRUE(takeScreenChanged());
    quad->setX(5);
    EXPECT_FALSE(takeScreenChanged());

    // A change made while the stage is stopped asks for nothing; the next start asks for the frame
    // that shows it.
    stage.stop();
    group->setVisible(true);
    EXPECT_FALSE(takeScreenChanged());
    stage.start();
    EXPECT_TRUE(takeScreenChanged());
}

TEST_F(Scene, ATweenTakesOverWhenItsDelayEnds) {
    const auto quad = stage.add<Quad>(10, 10);
    std::vector<std::string> completed;
    // This one starts at frame 120 from the x it finds then, 200, and so is at 100 half a second
    // later. Had it noted x when it was made, it would have run from 0 to 0.
    stage.tween(quad).x(0).over(1s).delay(2s).ease(Ease::linear).then([&] { completed.emplace_back("waiting"); });
    stage.tween(quad).x(100).over(1s).ease(Ease::linear).then([&] { completed.emplace_back("replaced"); });
    run.frames(59);
    // The running tween would end on the very frame on which this one starts.
    stage.tween(quad).x(200).over(0.5s).then([&] { completed.emplace_back("newer"); });
    run.frames(61);
    EXPECT_EQ(quad->x(), 200);
    run.wait(0.5s);
    EXPECT_NEAR(quad->x(), 100, 1e-6);
    run.wait(0.5s);
    EXPECT_THAT(completed, ElementsAre("newer", "waiting"));
}

TEST_F(Scene, TintsMoveByChannelAndFadesHideAtZero) {
    const auto quad = stage.add<Quad>(10, 10, 0xFF0000);
    quad->tween().tint(0x0000FF).autoAlpha(0).over(1s).ease(Ease::linear);
    run.frames(12);
    // After 12 of 60 frames a fifth is done: red has gone from 255 to 204 (0xCC) and blue from 0
    // to 51 (0x33).
    EXPECT_EQ(quad->color(), 0xCC0033);
    run.wait(1s);
    EXPECT_FALSE(quad->isVisible());
}

TEST_F(Scene, ATweenEndsWithItsTargetOrOwner) {
    auto target = make<Quad>(1, 1);
    auto owner = make<Quad>(1, 1);
    const auto other = stage.add<Quad>(1, 1);
    stage.tween(target).x(1).over(1s).then([] { FAIL(); });
    // The owner moves another object here. Its end stops the tween after 10 of 60 frames, at x =
    // 10, although the moved object lives on.
    owner->tween(other).x(60).over(1s).ease(Ease::linear);
    run.frames(10);
    target.reset();
    owner.reset();
    run.wait(1s);
    EXPECT_NEAR(other->x(), 10, 1e-6);
}

TEST(Easing, EveryCurveRunsFromZeroToOneWithoutAJump) {
    const Easing curves[] = {Ease::sineInOut, Ease::quadOut,        Ease::cubicInOut, Ease::quartIn,
                             Ease::backIn,    Ease::backOutBy(0.5), Ease::bounceOut,  Ease::elasticOutBy(2, 0.3)};
    for (const Easing& curve : curves) {
        EXPECT_NEAR(curve(0), 0, 1e-9);
        EXPECT_NEAR(curve(1), 1, 0.003);
        for (int step = 0; step < 1000; ++step) {
            // ASSERT ends the test at the first jump instead of reporting up to a thousand; the
            // pointer difference gives the curve's index.
            ASSERT_NEAR(curve(step / 1000.0), curve((step + 1) / 1000.0), 0.05) << &curve - curves << " at " << step;
        }
    }
}

TEST_F(Scene, TextWrapsShrinksGrowsAndTellsOfOverflow) {
    loadFont();
    struct Case {
        const char* text;
        TextFit fit;
        double lineSpacing;
        Rect lines;
        bool overflows;
    };
    // Text is centred in a field of 100 by 30. Eleven characters need 110, so they wrap at the
    // space into two lines of 50 or, as one word, shrink to size 9, which is 99 wide. Three lines
    // need 36: fixed text keeps two and reports overflow, a spacing of -3 brings them to 36 - 6 =
    // 30, and growing text makes the field 36 high.
    const Case cases[] = {
        {"äö’", TextFit::fixed, 0, {35, 9, 30, 12}, false},
        {"aaaaa bbbbb", TextFit::fixed, 0, {25, 3, 50, 24}, false},
        {"a\nb\r\nc", TextFit::fixed, 0, {45, 3, 10, 24}, true},
        {"a\nb\nc", TextFit::fixed, -3, {45, 0, 10, 30}, false},
        {"a\nb\nc", TextFit::grow, 0, {45, 0, 10, 36}, false},
        {"elevenchars", TextFit::shrink, 0, {0.5, 9.6, 99, 10.8}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        const TextField field(100, 30, each.text,
                              {.font = "mono", .size = 10, .fit = each.fit, .lineSpacing = each.lineSpacing});
        const Rect lines = field.textBounds();
        EXPECT_THAT((std::array{lines.x, lines.y, lines.width, lines.height}),
                    testing::Pointwise(testing::DoubleNear(1e-6),
                                       std::array{each.lines.x, each.lines.y, each.lines.width, each.lines.height}));
        EXPECT_EQ(field.overflows(), each.overflows);
        EXPECT_EQ(field.height(), each.fit == TextFit::grow ? 36 : 30);
    }
}

TEST_F(Scene, AThrownTextGlidesOnAndRestsWithinItsEnds) {
    loadFont();
    const auto scroller =
        stage.add<ScrollText>(116, 120, std::string(1000, 'a'), TextFormat{.font = "mono", .size = 10});
    const auto& text = scroller->children().front();
    // Drags by ten equal steps, lets go and waits for the glide to settle. Flings build on each
    // other, as the text is not put back in between.
    const auto fling = [&](double step) {
        touch(TouchPhase::began, 50, 60);
        for (int move = 1; move <= 10; ++move) {
            touch(TouchPhase::moved, 50, 60 + step * move);
        }
        touch(TouchPhase::ended, 50, 60 + step * 10);
        run.wait(3s);
        return text->y();
    };
    EXPECT_EQ(scroller->height(), 120);
    // The drag itself covers 100, so resting beyond -150 shows that the text glided on.
    EXPECT_THAT(fling(-10), testing::AllOf(testing::Lt(-150), testing::Gt(-1000)));
    // The 1000 characters fill 100 lines of 12, so the text is 1200 high and its last line meets
    // the lower edge at -1080.
    EXPECT_EQ(fling(-200), 120 - 1200);
    EXPECT_EQ(fling(200), 0);
}

TEST_F(Scene, TheStoreLoadsWhatIsSoundAndAlwaysReachesItsEnd) {
    const auto folder = run.documents() / "set";
    test::putFile(folder / "atlas.atf", whitePng(32));
    test::putFile(folder / "atlas.xml", R"(<TextureAtlas><SubTexture name="good" x="2" y="2" width="20" height="10"/>
        <SubTexture name="outside" x="30" y="0" width="20" height="10"/></TextureAtlas>)");
    test::putFile(folder / "cut.png", whitePng(32).substr(0, 60));
    test::putFile(folder / "alone.xml", "<TextureAtlas/>");
    test::putFile(folder / "deep/data.xml", "<data a='1'/>");
    test::putFile(folder / "bad.json", "{");
    test::putFile(folder / "vast.png", whitePng(16));
    test::putFile(folder / "vast.fnt",
                  R"(<font><info size="20"/><common lineHeight="1e308"/><chars><char id="63"/></chars></font>)");

    // Eight files make six steps, because an atlas or a font counts together with its image.
    // Damaged items move the progress on as well, so it still reaches 1.
    EXPECT_THAT(load("set"), ElementsAre(1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1));
    EXPECT_EQ(run.count("MISSING OR DAMAGED FILE"), 5);
    EXPECT_EQ(store.xml("data").attribute("a").as_int(), 1);
    EXPECT_FALSE(store.texture("outside"));
    EXPECT_EQ(run.count("@missing outside"), 1);
    EXPECT_THAT(load("absent"), ElementsAre(1));

    auto image = make<Image>(store.texture("good"));
    // The image keeps its texture page alive after the store has let go: 32 * 32 * 4 = 4096 bytes
    // stay until the image goes too.
    store.dispose();
    EXPECT_EQ(image->width(), 10);
    EXPECT_EQ(TexturePage::liveBytes(), 32 * 32 * 4);
    image.reset();
    EXPECT_EQ(TexturePage::liveBytes(), 0);
}

}  // namespace
}  // namespace platform
