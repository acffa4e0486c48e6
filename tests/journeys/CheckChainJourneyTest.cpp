#include <gmock/gmock.h>

#include "core/QMScreenManager.h"
#include "journeys/Journey.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Trace.h"
#include "support/TestRun.h"
#include "support/WebServer.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CheckChainJourney : public testing::Test {
protected:
    static std::string popup() { return textForm(QMScreenManager::curPopup()); }

    /// From the home menu on, pulls each notice away until none comes. Sync must wait for the last.
    std::vector<std::string> pullAllNotices() {
        std::vector<std::string> notices;
        journey.run("until 60 SHOW NEW SCREEN: home \n wait 2.2");
        while (QMScreenManager::curPopup() && notices.size() < 5) {
            notices.push_back(popup());
            EXPECT_EQ(journey.count("START SYNCING:"), 0);
            EXPECT_FALSE(journey.shows("ui_btn_info"));
            journey.run("drag alert_close_cord 0 120 \n wait 2.2");
        }
        EXPECT_EQ(journey.count("START SYNCING:"), 1);
        EXPECT_TRUE(journey.shows("ui_btn_info"));
        return notices;
    }

    /// The screen is as large as the stage, so pixels are logical units.
    void touch(TouchPhase phase, Point position) { journey.device().send(input::Touch{phase, position}); }

    test::Journey journey;
};

TEST_F(CheckChainJourney, AFailedDetectorComesFirstThenAnUpdateThenTheSchedule) {
    journey.play("home");
    journey.exit();
    const test::WebServer server;
    const std::string shipped = readFile(test::builtApplicationFolder() / "assets/config.xml").value();
    server.publish("/config.xml", replaceAll(shipped, "<timestamp>20", "<timestamp>21"));
    journey.setup().settings["configUrl"] = server.url("/config.xml");
    journey.setup().hasWatermarkDetector = false;

    EXPECT_THAT(pullAllNotices(), ElementsAre(HasSubstr("PopupErrorSyncFailed"), HasSubstr("PopupUpdateEpisodes"),
                                              HasSubstr("PopupNotificationPreSeason")));
}

TEST_F(CheckChainJourney, ARefusedMicrophoneComesLastAndNoNoticeComesTwice) {
    journey.device().setMicrophoneAvailable(false);
    EXPECT_THAT(pullAllNotices(),
                ElementsAre(HasSubstr("PopupNotificationPreSeason"), HasSubstr("PopupErrorMicrophone")));

    journey.run(R"(tap home_btn_my_prizes
                   until 5 SHOW NEW SCREEN: myPrizes
                   wait 1
                   tap ui_btn_home
                   until 5 SHOW NEW SCREEN: home
                   wait 3)");
    EXPECT_EQ(journey.count("SHOW POPUP"), 2);
    EXPECT_TRUE(journey.shows("ui_btn_info"));
}

TEST_F(CheckChainJourney, ANoticeThatIsNotPulledAwayEndsTheChain) {
    journey.run("until 60 SHOW NEW SCREEN: home \n wait 2.2");
    QMScreenManager::inst().hidePopups();
    journey.run("wait 3 \n hold 20 90 6");
    EXPECT_EQ(journey.count("START SYNCING:"), 0);
    EXPECT_EQ(popup(), "null") << "the gesture is not armed yet";
}

TEST_F(CheckChainJourney, OnlyAFingerThatStaysFiveSecondsInTheCornerOffersAnUpdate) {
    const struct {
        Point from;
        Point to;
        const char* seconds;
        bool opens;
    } holds[] = {
        {{20, 90}, {20, 90}, "4.8", false}, {{20, 90}, {101, 90}, "6", false},   {{20, 90}, {20, 101}, "6", false},
        {{100, 90}, {20, 90}, "6", false},  {{20, 90}, {100, 100}, "5.1", true},
    };
    journey.play("home");
    for (const auto& [from, to, seconds, opens] : holds) {
        touch(TouchPhase::began, from);
        touch(TouchPhase::moved, to);
        journey.run(std::string("wait ") + seconds);
        touch(TouchPhase::ended, to);
        journey.run("wait 1");
        EXPECT_EQ(popup(), opens ? "[object PopupUpdateEpisodes]" : "null") << from.x << " to " << to.x << " " << to.y;
    }
}

}  // namespace
}  // namespace qm
