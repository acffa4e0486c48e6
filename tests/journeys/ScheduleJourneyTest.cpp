#include <gmock/gmock.h>

#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "display/popups/ScheduleNotices.h"
#include "journeys/Journey.h"
#include "support/TimeZone.h"

namespace qm {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr std::string_view TO_NOTICE = "until 60 SHOW NEW SCREEN: home \n until 2 SHOW POPUP \n wait 1";
constexpr std::string_view SET_REMINDER = "alert_set_reminder_btn";
constexpr std::string_view SWITCH_ON = "alert_play_along_reminder_btn_on";
constexpr std::string_view SWITCH_OFF = "alert_play_along_reminder_btn_off";

class ScheduleJourney : public testing::Test {
protected:
    void launchAt(std::string now) {
        journey.kill();
        journey.setup().now = std::move(now);
        journey.run(TO_NOTICE);
    }

    /// Installs the app, and leaves it a saved configuration with this one transmission.
    void scheduleOnly(const char* tx) {
        journey.run("until 60 SHOW NEW SCREEN: home");
        const auto file = QMGlobals::EPISODES_DIR() / "config.xml";
        journey.exit();
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(file.c_str()));
        pugi::xml_node episodes = document.document_element().child("episodes");
        episodes.remove_children();
        pugi::xml_node episode = episodes.append_child("episode");
        episode.append_attribute("id") = 76;
        episode.append_attribute("episode") = 1;
        episode.append_attribute("tx") = tx;
        ASSERT_TRUE(document.save_file(file.c_str()));
    }

    void tap(std::string_view picture) { journey.run("tap " + std::string(picture) + "\n wait 0.1"); }

    void showNextTime(int season) {
        QMScreenManager::inst().showPopup<PopupNotificationNextTime>({}, season);
        journey.run("wait 2");
    }

    static std::string notice() { return QMScreenManager::curPopup()->toString(); }

    test::TimeZone zone{"Europe/London"};
    test::Journey journey{{.size = {1024, 576}}};
};

TEST_F(ScheduleJourney, TheNoticeSuitsTheDistanceToTheNextTransmission) {
    // The shipped schedule opens a season on Saturday 9 January 2027 at 16:30, and ends in March 2028.
    const struct {
        const char* now;
        const char* notice;
        const char* words;
    } cases[] = {
        {"2027-01-03 03:30:00", "PreSeason", "Saturday"},      {"2027-01-03 05:30:00", "StartsThisWeek", "Saturday"},
        {"2027-01-09 03:30:00", "StartsThisWeek", "Today"},    {"2027-01-09 05:30:00", "StartsToday", "Today"},
        {"2027-02-06 12:00:00", "NextEpisode", "Saturday at"}, {"2027-02-13 12:00:00", "NextEpisode", "Today at 16:30"},
        {"2028-03-11 16:30:00", "OffAir", "off air"},
    };
    for (const auto& [now, name, words] : cases) {
        SCOPED_TRACE(now);
        launchAt(now);
        EXPECT_THAT(notice(), HasSubstr(name));
        EXPECT_THAT(journey.texts(), Contains(HasSubstr(words)));
        EXPECT_THAT(journey.texts(), testing::Each(testing::Not(HasSubstr("["))));
        EXPECT_EQ(journey.shows(SET_REMINDER), name != std::string_view("OffAir"));
    }
}

TEST_F(ScheduleJourney, DaysAreCountedInRealHoursAndTodayMeansThisVeryDate) {
    // A Sunday, just after the clocks have gone forward.
    scheduleOnly("2031-03-30 09:05:00");

    launchAt("2031-03-23 20:35:00");  // 6 days and 12.5 hours by the clock, but an hour less in truth
    EXPECT_THAT(notice(), HasSubstr("StartsThisWeek"));
    EXPECT_THAT(journey.texts(), Contains(HasSubstr("09:05")));
    tap(SET_REMINDER);
    EXPECT_EQ(journey.count("@notify 76 5579"), 1) << "just under 6 days and 11 hours";

    launchAt("2031-03-29 23:00:00");
    EXPECT_THAT(notice(), HasSubstr("StartsThisWeek")) << "near, but after midnight";

    launchAt("2030-03-30 08:00:00");
    EXPECT_THAT(notice(), HasSubstr("PreSeason"));
    EXPECT_THAT(journey.texts(), Contains(HasSubstr("Sunday")));
}

TEST_F(ScheduleJourney, RemindersGoOnAndOffAndAreKeptOverARestart) {
    const std::string threeShowsLeft = "2028-01-01 12:00:00";
    launchAt(threeShowsLeft);
    EXPECT_EQ(journey.count("@notify"), 0);
    tap(SET_REMINDER);
    EXPECT_EQ(journey.count("@notify "), 3);
    EXPECT_TRUE(journey.shows(SWITCH_ON));
    EXPECT_FALSE(journey.shows(SET_REMINDER));

    launchAt(threeShowsLeft);
    EXPECT_EQ(journey.count("@notify"), 0);
    tap(SWITCH_ON);
    EXPECT_EQ(journey.count("@notify-cancel"), 1);
    tap(SWITCH_OFF);
    EXPECT_EQ(journey.count("@notify "), 3);
    tap(SWITCH_ON);

    launchAt(threeShowsLeft);
    EXPECT_TRUE(journey.shows(SET_REMINDER));
    EXPECT_EQ(journey.count("@notify"), 0);
}

TEST_F(ScheduleJourney, NextTimeCountsTheSeasonsSpheresAndOffersRemindersOnlyWhileAShowIsToCome) {
    test::putFile(journey.documents() / "QuagmarshAssets/data/globalscores.json", R"({
        "episode_76": {"totalYearSpheres": 3}, "episode_89": {"totalYearSpheres": 5},
        "episode_77": {"totalYearSpheres": "many"}, "episode_87": 4, "episode_56": {"totalYearSpheres": 7}})");
    journey.play("home");
    showNextTime(4);
    EXPECT_THAT(journey.texts(), Contains(HasSubstr(" 8 of 105 ")));
    EXPECT_TRUE(journey.shows(SET_REMINDER));

    journey.kill();
    journey.setup().now = "2029-01-01 12:00:00";
    journey.play("home");
    showNextTime(9);
    EXPECT_THAT(journey.texts(), Contains(HasSubstr(" 0 of 0 ")));
    EXPECT_TRUE(journey.shows("alert_vodlark_logo"));
    EXPECT_FALSE(journey.shows(SET_REMINDER));
}

}  // namespace
}  // namespace qm
