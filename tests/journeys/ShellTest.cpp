#include <gmock/gmock.h>

#include "assets/GameAssets.h"
#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "core/QMScreenRes.h"
#include "display/screens/ScreenHome.h"
#include "display/ui/QMUI.h"
#include "events/QMEvent.h"
#include "journeys/Journey.h"
#include "platform/scene/Stage.h"

namespace qm {
namespace {

using test::Journey;
using testing::ElementsAre;
using Log = std::vector<std::string>;

struct Shape {
    PixelSize pixels;
    Point logical;
    int contentScale;
    int textureScale;
};

class Launch : public testing::TestWithParam<Shape> {};

TEST_P(Launch, TheFirstInstallsAndTheSecondDoesNot) {
    const Shape& shape = GetParam();
    Journey journey({.size = shape.pixels});
    journey.run("dump");
    EXPECT_TRUE(journey.shows("splash"));

    for (const char* state : {"state_first_launch", "state_static_load"}) {
        journey.play("home");
        EXPECT_EQ(journey.count(std::string("SET STATE: ") + state), 1);
        EXPECT_EQ((Point{QMScreenRes::SCREEN_WIDTH(), QMScreenRes::SCREEN_HEIGHT()}), shape.logical);
        EXPECT_EQ(QMScreenRes::CONTENT_SCALE(), shape.contentScale);
        EXPECT_EQ(QMGlobals::SCALE_FACTOR(), shape.textureScale);
        EXPECT_FALSE(journey.shows("splash"));
        EXPECT_EQ(journey.count("@sound QMSFXOpeningScreen"), 1);
        EXPECT_EQ(journey.count("@sound QMSFXReturnToHome"), 1);
        for (const char* picture : {"background_qm_logo", "background_character_mummy", "home_btn_tv_play_along",
                                    "home_btn_how_to_play", "home_btn_my_prizes", "ui_btn_info"}) {
            EXPECT_TRUE(journey.shows(picture)) << picture;
        }
        journey.exit();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Launch,
                         testing::Values(Shape{{1024, 768}, {1024, 768}, 1, 1}, Shape{{2560, 1600}, {1024, 640}, 2, 2},
                                         Shape{{1024, 576}, {1024, 576}, 1, 1}, Shape{{1280, 1024}, {960, 768}, 1, 1},
                                         Shape{{3840, 2160}, {1024, 576}, 3, 2}));

/// A screen that notes the steps of its life.
class NotingScreen : public CoreScreen {
public:
    NotingScreen(std::string name, Log& log) : CoreScreen(name), _name(std::move(name)), _log(log) {}

    void show() override { note("show"); }

    Seconds hide() override {
        note("hide");
        return 1s;
    }

private:
    void init() override { initalised(); }
    void updateState() override { note(_state + "/" + _stateID); }
    void destroy() override { note("destroy"); }
    void note(const std::string& step) { _log.push_back(_name + " " + step); }

    std::string _name;
    Log& _log;
};

class NotingPopup : public AbstractPopup {
public:
    NotingPopup(std::string title, Log& log, PopupFlags flags = {}) : AbstractPopup(TYPE_INFO, flags), _log(log) {
        _titleCopy = std::move(title);
        listen(*this, QMEvent::POPUP_CLOSED, [this] { _log.push_back(_titleCopy + " dragged"); });
    }

private:
    void closed() override {
        _log.push_back(_titleCopy + " closed");
        AbstractPopup::closed();
    }

    void destroy() override { _log.push_back(_titleCopy + " destroy"); }

    Log& _log;
};

class Shell : public testing::Test {
protected:
    Shell() { journey.play("home"); }

    Ref<AbstractScreen> screen(const char* name) {
        return QMScreenManager::inst().showScreen<NotingScreen>({}, name, log);
    }

    Ref<AbstractPopup> popup(const char* name, PopupFlags flags = {}) {
        return QMScreenManager::inst().showPopup<NotingPopup>({}, name, log, flags);
    }

    Log log;
    Journey journey;
};

TEST_F(Shell, TheSoundSwitchIsRemembered) {
    journey.run("tap ui_btn_sound_on \n until 1 @sound QMSFXSoundOnOff \n deactivate \n activate");
    journey.kill();
    journey.play("home");
    EXPECT_TRUE(journey.shows("ui_btn_sound_off"));
    EXPECT_FALSE(journey.shows("ui_btn_sound_on"));
}

TEST_F(Shell, AScreenRequestedWhileAnotherIsPendingChangesNothing) {
    screen("a");
    journey.run("wait 2");
    const auto pending = screen("b");
    journey.run("wait 0.5");
    EXPECT_EQ(screen("dropped"), pending);
    journey.run("wait 3");
    EXPECT_THAT(log, ElementsAre("a show", "a hide", "a destroy", "b show"));
}

TEST_F(Shell, AScreenReplacedBeforeItShowsNeverShows) {
    screen("a");
    journey.run("until 2 ADDING NEW SCREEN: a");
    screen("b");
    journey.run("wait 3");
    EXPECT_THAT(log, ElementsAre("a hide", "a destroy", "b show"));
}

TEST_F(Shell, AStateIsRepeatedOnlyWithoutAnId) {
    const auto shown = screen("a");
    shown->setState("Question", "Question1");
    shown->setState("question", "QUESTION1");
    shown->setState("timeshift");
    shown->setState("timeshift");
    EXPECT_THAT(log, ElementsAre("a question/question1", "a timeshift/", "a timeshift/"));
}

TEST_F(Shell, AScreenWithoutItsContentGivesTheNoticeInstead) {
    std::filesystem::remove_all(QMGlobals::GLOBAL_DIR() / "x1/howToPlay");
    journey.run("tap home_btn_how_to_play \n until 1 PopupErrorGlobalMissing \n wait 2");
    EXPECT_EQ(QMScreenManager::curScreen()->id(), "home");
}

TEST_F(Shell, OfSeveralReplacementsOnlyTheLastShowsAndNoneLeaks) {
    const int objects = DisplayObject::liveCount();
    popup("one");
    journey.run("wait 1");
    popup("two");
    journey.run("wait 0.3");
    popup("three", {.canOverride = false});
    EXPECT_EQ(popup("refused"), nullptr);
    journey.run("wait 2");
    EXPECT_THAT(journey.texts(), ElementsAre("three"));
    EXPECT_THAT(log, ElementsAre("one closed", "two destroy", "one destroy"));
    EXPECT_FALSE(journey.shows("ui_btn_info"));

    QMScreenManager::inst().hidePopups();
    journey.run("wait 1");
    EXPECT_TRUE(journey.shows("ui_btn_info"));
    EXPECT_FALSE(journey.shows("black_square"));
    EXPECT_EQ(DisplayObject::liveCount(), objects);
}

TEST_F(Shell, APopupGoesWithTheScreenOnlyIfItsFlagSaysSo) {
    for (const bool goes : {true, false}) {
        popup("notice", {.closeWithScreen = goes});
        journey.run("wait 1");
        screen("next");
        journey.run("wait 2");
        EXPECT_EQ(journey.shows("alert_top_panel"), !goes);
    }
}

TEST_F(Shell, APopupClosesOrSpringsBackByHowFarItIsDragged) {
    const std::pair<int, bool> cases[] = {{-21, true}, {-15, true}, {-9, false}, {50, false}, {61, true}};
    for (const auto& [way, closes] : cases) {
        popup("notice");
        journey.run("wait 2");
        log.clear();
        const double rest = QMScreenManager::curPopup()->y();
        journey.run("drag alert_top_panel 0 " + std::to_string(way) + "\n wait 1");
        EXPECT_EQ(log, (closes ? Log{"notice dragged", "notice closed", "notice destroy"} : Log())) << way;
        if (!closes) {
            EXPECT_EQ(QMScreenManager::curPopup()->y(), rest);
        }
    }
}

TEST_F(Shell, APopupOnItsWayOutClosesOnceWhateverHappens) {
    popup("one");
    journey.run("wait 1 \n drag alert_top_panel 0 100 \n tap alert_top_panel");
    popup("two");
    journey.run("wait 1");
    EXPECT_THAT(log, ElementsAre("one dragged", "one closed", "one destroy"));
    EXPECT_THAT(journey.texts(), ElementsAre("two"));
}

TEST_F(Shell, TheBarIsLockedFromAStateUntilItShows) {
    QMUI::inst().show(2s);
    QMUI::inst().setState(QMUI::STATE_MY_PRIZES_SEASON);
    journey.run("wait 3 \n tap ui_btn_sound_on");
    EXPECT_EQ(journey.count("BTN TRIGGERED"), 0);
    EXPECT_FALSE(journey.shows("ui_btn_menu"));

    QMUI::inst().setMenuCallback([this] { log.emplace_back("back"); });
    QMUI::inst().show();
    journey.run("wait 1 \n tap ui_btn_menu");
    EXPECT_THAT(log, ElementsAre("back"));
}

TEST_F(Shell, TheHomeMenuIsSharpAndHasItsLogoHoweverSoonItComesBack) {
    screen("away");
    QMScreenManager::bg().blur();
    journey.run("until 2 ADDING NEW SCREEN: away");
    QMScreenManager::inst().showScreen<ScreenHome>();
    journey.run("wait 4");
    EXPECT_TRUE(journey.shows("background_qm_logo"));
    EXPECT_FALSE(journey.shows("background_right_blured"));
}

TEST_F(Shell, AHomeMenuThatWasNeverBuiltTakesItsLogoAway) {
    screen("away");
    journey.run("wait 3");
    make<ScreenHome>()->leave();
    journey.run("wait 3");
    EXPECT_FALSE(journey.shows("background_qm_logo"));
}

TEST_F(Shell, DisposingTheGameSetAbandonsItsLoad) {
    auto& game = GameAssets::inst();
    const std::size_t before = TexturePage::liveBytes();
    game.listen(game, Event::COMPLETE, [this] { log.emplace_back("complete"); });
    game.init();
    game.dispose();
    journey.run("wait 0.1");
    EXPECT_EQ(TexturePage::liveBytes(), before);
    game.init();
    game.init();
    journey.run("wait 0.1");
    EXPECT_THAT(log, ElementsAre("complete"));
}

TEST_F(Shell, TheScreenFollowsAResizeAndRefusesToStandUpright) {
    journey.device().send(Orientation::upsideDown);
    journey.run("resize 2048 1152");
    EXPECT_EQ(QMScreenRes::SCREEN_HEIGHT(), 576);
    EXPECT_EQ(QMScreenRes::CONTENT_SCALE(), 1);
    EXPECT_EQ(NativeStage::inst().orientation(), Orientation::rotatedRight);

    journey.device().send(input::Signal::contextRestored);
    journey.run("wait 0.1");
    EXPECT_EQ(QMScreenRes::SCREEN_HEIGHT(), 768);
}

}  // namespace
}  // namespace qm
