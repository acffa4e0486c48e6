/*
 * Checks how a live client takes its programme from a schedule fetched over HTTP, and how the HTTP
 * client beneath behaves. The broker tests publish a schedule on a local server, tune in, and wait
 * until the outcome of the load appears among the application's labels. They then set the player's
 * clock with showAt, which lets the broker run for one tick and returns the beacons this caused.
 * The labels belong to one shared instance, whereas the schedule and the clock belong to each
 * test.
 */
#include "analytics-client/live/LiveBroker.h"

#include "analytics-client/ClientFixture.h"
#include "analytics-client/net/HttpClient.h"
#include "analytics-client/util/VantraDebug.h"

namespace vantra {
namespace {

/// 2015-06-01T17:00:00Z
constexpr std::chrono::seconds FIVE_PM{1'433'178'000};

/// "news" for ten minutes, then "quiz" for ten, then nothing.
constexpr char SCHEDULE[] = R"({"service": {"id": "one"}, "items": [
  {"id": "b1", "published_time": {"start": "2015-06-01T17:00:00Z", "end": "2015-06-01T18:10:00.000+01:00"},
   "version": {"id": "news"}, "episode": {"id": "e1"}},
  {"id": "b2", "published_time": {"start": "2015-06-01T17:10Z", "end": "2015-06-01T12:20:00-05:00"},
   "version": {"id": "quiz"}, "episode": {}}]})";

class LiveBrokerTest : public ClientFixture {
protected:
    void tuneIn(const std::string& service = "one") {
        // The setting takes the server's address without its scheme, so the leading "http:" is cut
        // off.
        startPlayer(
            {{"use_pvs", "true"}, {"pvs_hostname", scheduleService.url("").substr(std::string_view("http:").size())}});
        client->setMedia(makeVideo(ConsumptionMode::LIVE, &Media::setServiceId, service));
    }

    static const Labels& labels() { return platform::ApplicationTag::inst().labels(); }
    // Returns void because ASSERT_TRUE leaves the function with a bare return when it fails. It
    // would return at once on an outcome left by an earlier load, so it relies on tuneIn starting
    // afresh.
    void awaitSchedule() {
        ASSERT_TRUE(run.until([] { return labels().contains("pvs_success"); }));
    }

    /// Shows this programme time for one tick, and pauses so that the clock adds nothing while beacons travel.
    std::vector<test::Beacon> showAt(Milliseconds sinceFive) {
        // The player gives absolute time: 598 s after five is 1433178598 s, which comes back in
        // qrb_st_live_ts as 1433178598000 ms.
        player->timestamp = FIVE_PM + sinceFive;
        client->liveBroker()->start();
        run.wait(1s);
        client->liveBroker()->stop();
        return sent();
    }

    // Answers 404 for a schedule until a test publishes one.
    test::WebServer scheduleService;
};

TEST_F(LiveBrokerTest, FollowsTheScheduleAcrossAChangeOfProgramme) {
    // The items adjoin although their times are written differently: 18:10+01:00 and 17:10Z are
    // the same moment, and 12:20-05:00 is 17:20Z.
    scheduleService.publish("schedules", SCHEDULE);
    tuneIn();
    awaitSchedule();
    // Set on the service's own media, the codec must also reach the programmes that replace it, as
    // the beacon for "news" shows.
    client->setMediaCodec("h264");
    // The position passed in is disregarded for live media; the beacon reports 0, not 99000.
    client->avPlayEvent(99s);
    // With the broker stopped, the programme can change only inside showAt.
    client->liveBroker()->stop();
    EXPECT_THAT(sent(), ElementsAre(Carries({{"ns_st_ci", "one"}, {"m_position_ms", "0"}, {"pvs_success", "true"}})));

    // "news" becomes clip 2 with a length of ten minutes, and its position is counted from five
    // o'clock, not from when viewing began.
    EXPECT_THAT(showAt(598s), ElementsAre(Carries({{"ns_st_ev", "end"}, {"ns_st_ci", "one"}}),
                                          Carries({{"ns_st_ev", "play"},
                                                   {"ns_st_ci", "news"},
                                                   {"ns_st_cn", "2"},
                                                   {"episode_id", "e1"},
                                                   {"ns_st_cl", "600000"},
                                                   {"m_position_ms", "598000"},
                                                   {"pvs_enriched", "true"},
                                                   {"qrb_st_co", "h264"},
                                                   {"qrb_st_live_ts", "1433178598000"}})));
    // No beacon is due within a programme, but the position moves on, and the end sent next
    // reports 599000.
    EXPECT_THAT(showAt(599s), IsEmpty());
    // A programme's start belongs to it and its end does not, so exactly 600 s is already "quiz"
    // at position 0.
    EXPECT_THAT(
        showAt(600s),
        ElementsAre(Carries({{"ns_st_ev", "end"}, {"ns_st_ci", "news"}, {"m_position_ms", "599000"}}),
                    Carries({{"ns_st_ci", "quiz"}, {"ns_st_cn", "3"}, {"episode_id", ""}, {"m_position_ms", "0"}})));
    // Past the last item the client falls back to the service itself, which gets its clip number 1
    // back.
    EXPECT_THAT(showAt(20min),
                ElementsAre(Carries({{"ns_st_ev", "end"}}),
                            Carries({{"ns_st_ci", "one"}, {"ns_st_cn", "1"}, {"pvs_enriched", "false"}})));
    EXPECT_THAT(showAt(21min), IsEmpty());
    // In the gap the position still runs from the start of "quiz": 21 minutes less 10 is 11.
    EXPECT_EQ(client->liveBroker()->getPosition(), 11min);
    // One load serves the whole sequence; a change of programme fetches nothing.
    EXPECT_THAT(scheduleService.requests(), ElementsAre("/schedules?serviceId=one"));
}

TEST_F(LiveBrokerTest, APlayAfterAPauseWaitsUntilTheProgrammeOnAirIsKnown) {
    scheduleService.publish("schedules", SCHEDULE);
    tuneIn();
    awaitSchedule();
    // Moves on to "news" and drops the beacons of that change.
    showAt(10s);

    client->avPauseEvent(0s);
    // This play is held with its labels. Showing 10 s again proves nothing about the programme, so
    // only the pause goes out; at 15 s the clock has moved on within "news" and the play follows.
    client->avPlayEvent(0s, {{"held", "1"}});
    EXPECT_THAT(showAt(10s), ElementsAre(Carries({{"ns_st_ev", "pause"}, {"m_position_ms", "10000"}})));
    EXPECT_THAT(showAt(15s),
                ElementsAre(Carries({{"vantra_event", "avPlay"}, {"held", "1"}, {"m_position_ms", "15000"}})));

    client->avSeekEvent(0s);
    client->avPlayEvent(0s, {{"held", "2"}});
    // Here the clock lands in "quiz", so the change of programme sends its own play and the held
    // one is dropped, label and all. The next check shows that it does not turn up later.
    EXPECT_THAT(showAt(11min), ElementsAre(Carries({{"ns_st_ev", "pause"}}), Carries({{"ns_st_ev", "end"}}),
                                           Carries({{"ns_st_ci", "quiz"}, {"held", ""}})));
    EXPECT_THAT(showAt(12min), IsEmpty());
}

TEST_F(LiveBrokerTest, ReportsEachFailureOfTheScheduleService) {
    // The body is captured by value because the inner function runs after this one has returned;
    // it points to a string literal, which lives on.
    const auto reply = [&](const char* body) { return [this, body] { scheduleService.publish("schedules", body); }; };
    const auto neverAnswer = [this] {
        scheduleService.start();
        scheduleService.stall();
        // The scripted clock keeps to real time while a request is under way, so the wait is cut short.
        EXPECT_EQ(Schedule::httpClient().timeout(), 10s);
        Schedule::httpClient().setTimeout(50ms);
    };
    // The order of the cases matters. The first needs a server with nothing published, and the
    // last starts the server that the one before it stopped.
    const struct {
        std::function<void()> arrange;
        const char* error;
        // Stays empty where the failure is not told by a status code; 0 means that no server
        // answered.
        const char* status = "";
    } cases[] = {
        {[] {}, "status_code", "404"},
        {reply("<html>"), "json"},
        {reply(R"({"service": {"id": "one"}})"), "json"},
        {reply(
             R"({"service": {}, "items": [{"published_time": {"start": "2015-13-01T17:00Z", "end": "2015-06-01T17:00Z"},
                   "version": {}, "episode": {}}]})"),
         "json"},
        {[&] { scheduleService.restart("return 302 " + scheduleService.secureUrl() + ";"); }, "security"},
        {[&] { scheduleService.stop(); }, "status_code", "0"},
        {neverAnswer, "timeout"},
    };
    for (const auto& each : cases) {
        each.arrange();
        tuneIn();
        awaitSchedule();
        EXPECT_THAT(labels(),
                    Carries({{"pvs_success", "false"}, {"pvs_error", each.error}, {"pvs_status_code", each.status}}));
    }
    // Without a service id there is nothing to ask for, so tuning in is refused outright.
    EXPECT_EQ(refusalOf([&] { tuneIn(""); }), "Unable to determine media content id to query PVS");
}

TEST_F(LiveBrokerTest, AResponseMayArriveAfterItsBrokerOrItsClientHasGone) {
    scheduleService.publish("schedules", SCHEDULE);
    // The & and # must be encoded, or the id would spill into a second parameter and a fragment.
    tuneIn("a&vpid=b#c");
    // The client goes while its load is under way, and a late answer must then leave no outcome in
    // the labels.
    client.reset();
    sent();
    EXPECT_THAT(labels(), Carries({{"pvs_success", ""}}));

    tuneIn();
    // Here just the media is cleared. The client remains, and the outcome of the load is still
    // recorded.
    client->setMedia(nullptr);
    awaitSchedule();
    EXPECT_THAT(labels(), Carries({{"pvs_success", "true"}}));
    EXPECT_THAT(scheduleService.requests(),
                ElementsAre("/schedules?serviceId=a%26vpid%3Db%23c", "/schedules?serviceId=one"));
}

TEST(HttpClientTest, ALoadThatHasOpenedIsNotCutOffAndLeavesNothingToTheNext) {
    // At 1k a second the 3000 bytes take longer than the 1500 ms timeout, so they arrive whole
    // only if the timeout ends once the load has opened. The echo returns the method and the
    // body's length.
    const test::WebServer server(
        "location /slow { limit_rate 1k; } location /echo { return 200 $request_method$content_length; }");
    server.publish("slow", std::string(3000, 'x'));
    test::TestRun run;
    platform::Object owner;
    std::vector<std::string> bodies;
    const auto keep = [&](platform::Event& event) { bodies.push_back(*event.data<std::string>()); };

    HttpClient client;
    client.setTimeout(1500ms)
        .setUrl(server.url("/slow"))
        .addQueryParameter("a", "1")
        .addListener("complete", keep)
        .request(owner);
    // The client is reused while the slow load is still running. "b=2" is 3 characters long; a
    // parameter left over from the first request would make the answer longer than POST3.
    client.setUrl(server.url("/echo"))
        .setMethod("POST")
        .addQueryParameter("b", "2")
        .addListener("complete", keep)
        .request(owner);
    run.until([&] { return bodies.size() == 2; });

    // The echo may well finish before the slow load that was started first.
    EXPECT_THAT(bodies, testing::UnorderedElementsAre("POST3", testing::SizeIs(3000)));
}

TEST(HttpClientTest, ALoadThatCannotStartIsReportedAndLeavesNothingToTheNext) {
    const test::TestRun run;
    platform::Object owner;
    HttpClient client;
    VantraDebug::enable();

    EXPECT_THAT(refusalOf([&] { client.setUrl("nowhere").addQueryParameter("a", "1").request(owner); }),
                testing::StartsWith("VANTRA: URLLoader.load error: "));
    // The address is cleared even though the request failed to start, so a reused client begins
    // empty.
    EXPECT_EQ(client.url(), "");
}

}  // namespace
}  // namespace vantra
