#include "journeys/game/GameJourney.h"
#include "platform/measure/ApplicationTag.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Files.h"
#include "support/Collector.h"

namespace qm {
namespace {

using test::Carries;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr char STEM[] = "krtv.zv_quag_marsh.playalong.";
constexpr char SECRET[] = "0123456789abcdef0123456789abcdef";
constexpr char GO_HOME[] = "tap ui_btn_home \n until 5 SHOW NEW SCREEN: home \n wait 2.5";
constexpr char MUTE_AND_UNMUTE[] = "tap ui_btn_sound_on \n wait 0.5 \n tap ui_btn_sound_off \n wait 0.5";
constexpr char REPORT_A_PROBLEM[] = "until 30 SHOW POPUP \n wait 3 \n tap help_btn_report_a_problem \n wait 2";

class AnalyticsJourneyTest : public testing::Test {
protected:
    void visit(const std::string& button, const std::string& screen) {
        journey.run("tap home_btn_" + button + "\n until 5 SHOW NEW SCREEN: " + screen + "\n wait 2");
    }

    void drain() {
        for (int second = 0; second < 120 && platform::ApplicationTag::inst().outbox().waiting() > 0; ++second) {
            journey.run("wait 1");
        }
    }

    /// The page views and user actions that have arrived, each with the app's own labels: "play.page episode_id=56",
    /// "sound/off".
    std::vector<std::string> reports() {
        drain();
        std::vector<std::string> lines;
        for (auto beacon : collector.beacons()) {
            if (!beacon.contains("vantra_event")) {
                continue;
            }
            EXPECT_THAT(beacon["name"], testing::StartsWith(STEM));
            auto& line = lines.emplace_back(beacon["vantra_event"] == "view"
                                                ? beacon["name"].substr(sizeof STEM - 1)
                                                : beacon["action_type"] + "/" + beacon["action_name"]);
            for (const std::string key :
                 {"episode_id", "round_id", "question_id", "game_id", "year_spheres", "position"}) {
                line += beacon.contains(key) ? " " + key + "=" + beacon[key] : "";
            }
        }
        return lines;
    }

    test::Collector collector;
    /// Every test starts on the home menu.
    test::GameJourney journey{{.settings = {{"secureCollectionHost", collector.secureHost()},
                                            {"caFile", collector.certificate()},
                                            {"halveryPublisherSecret", SECRET}}}};
};

TEST_F(AnalyticsJourneyTest, TheMenusReportTheirPagesAndActions) {
    journey.run(MUTE_AND_UNMUTE);
    visit("how_to_play", "howToPlay");
    journey.run(GO_HOME);
    visit("my_prizes", "myPrizes");
    journey.run(GO_HOME);
    visit("tv_play_along", "tvPlayAlong");
    journey.run("tap tv_play_along_btn_play_video \n until 60 VIDEO COMPLETE! \n wait 1");
    journey.run(
        "tap tv_play_along_label_vodlark \n wait 1 \n tap tv_play_along_btn_done \n wait 1 \n tap "
        "tv_play_along_btn_done");
    journey.run(REPORT_A_PROBLEM);
    journey.run(
        "hold 20 90 5.2 \n until 5 SHOW POPUP \n wait 2 \n tap alert_blank_btn \n until 5 SHOW NEW SCREEN: updating");

    EXPECT_THAT(reports(),
                ElementsAre("loading.page", "page", "sound/off", "sound/on", "howtoplay.page", "page", "myprizes.page",
                            "page", "videoguide.page", "play/video-guide", "fail/audio-sync", "updating.page"));
    EXPECT_THAT(collector.beacons().at(1), Carries({{"app_name", "krtv-quagmarsh"},
                                                    {"app_type", "mobile-app"},
                                                    {"app_version", platform::Application::version()},
                                                    {"language", "en_gb"},
                                                    {"device_detail", "linux"},
                                                    {"ns_site", "qrb"},
                                                    {"qrb_site", "invalid-data"},
                                                    {"ns_alias", ""},
                                                    {"ml_name", "vantra_as3"},
                                                    {"ml_version", "6.1.0"},
                                                    {"trace", "krtv-quagmarsh"},
                                                    {"qrb_st_or", "landscape"},
                                                    {"qrb_st_sr", "0"}}));
}

TEST_F(AnalyticsJourneyTest, AnEpisodeReportsItsSyncItsQuestionsAndItsResult) {
    journey.letViewerLose(56);
    journey.join(56, 50);
    journey.answer(1, "b");
    journey.answer(2, "a");
    journey.answer(3, "true");
    journey.answer(4, "a");
    journey.pick(1, "year_sphere_table_ys_03");
    journey.run("until 60 STATE: gameallplay ID: 1 \n silence");
    journey.run(REPORT_A_PROBLEM);
    journey.run("hear 56 720 \n until 60 STATE: looservideoscene");

    EXPECT_THAT(reports(),
                ElementsAre("loading.page", "page", "audio-sync/success episode_id=56", "play.page episode_id=56",
                            "answer/question episode_id=56 round_id=0 question_id=multiplechoicemc1",
                            "answer/question episode_id=56 round_id=0 question_id=multiplechoicemc2",
                            "answer/question episode_id=56 round_id=0 question_id=multiplechoicetf3",
                            "answer/question episode_id=56 round_id=0 question_id=multiplechoicemc4",
                            "collect/year-sphere episode_id=56 round_id=0",
                            "play/game episode_id=56 round_id=1 game_id=gameallplay1", "fail/audio-sync episode_id=56",
                            "detect/timeshift episode_id=56", "results.page episode_id=56 year_spheres=1 position=4"));
}

TEST_F(AnalyticsJourneyTest, WithTheSwitchOffOnlyForegroundAndBackgroundArriveAlsoAfterARestart) {
    journey.run("tap ui_btn_info \n wait 2");
    const auto statistics = journey.pictures("alert_btn_frame").at(1).center();
    journey.run("tap " + std::to_string(statistics.x) + " " + std::to_string(statistics.y));
    journey.run("wait 2 \n tap alert_play_along_reminder_btn_on \n drag alert_close_cord 0 120 \n wait 3");
    journey.run(MUTE_AND_UNMUTE);
    visit("how_to_play", "howToPlay");
    drain();
    journey.kill();

    journey.play("home");
    journey.run(MUTE_AND_UNMUTE);
    journey.run("deactivate \n wait 1 \n activate \n wait 1");
    EXPECT_THAT(reports(), ElementsAre("loading.page", "page"));
    EXPECT_THAT(collector.values("m_type"),
                ElementsAre("foreground", "view", "view", "foreground", "background", "foreground"));
}

TEST_F(AnalyticsJourneyTest, AnUntrustedCollectorGetsNothingAndTheSecretGoesNowhere) {
    drain();
    journey.exit();
    const auto before = collector.requests();

    journey.setup().settings["caFile"] = "";
    journey.play("home");
    EXPECT_EQ(journey.count(SECRET), 0);
    journey.exit();
    EXPECT_EQ(collector.requests(), before);
    for (const char* file : {"measurements/application/0.batch", "stores/measurement.json"}) {
        EXPECT_THAT(platform::readFile(journey.documents() / file).value(), Not(HasSubstr(SECRET)));
    }

    journey.setup().settings["caFile"] = collector.certificate();
    journey.play("home");
    EXPECT_THAT(reports(), ElementsAre("loading.page", "page", "loading.page", "page", "loading.page", "page"))
        << "what was held back arrives once the collector is trusted";
    EXPECT_THAT(collector.requests(), Not(Contains(HasSubstr(SECRET))));
}

}  // namespace
}  // namespace qm
