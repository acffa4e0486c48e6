#include <gmock/gmock.h>

#include "core/QMGlobals.h"
#include "core/QMScreenManager.h"
#include "core/QMWatermarkController.h"
#include "display/components/SyncAlert.h"
#include "display/components/SyncSpinner.h"
#include "display/popups/SyncErrorPopups.h"
#include "journeys/Journey.h"
#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/TestRun.h"

namespace test {
namespace {

using namespace qm;
using testing::Contains;

/// A soundtrack of episode 56, made as a broadcaster would.
std::string markedSoundtrack(const TempFolder& folder, int seconds) {
    const std::string plain = folder / "plain.wav";
    const std::string marked = folder / "marked.wav";
    runCommand({"sox", "-R", "-n", "-r", "16000", "-b", "16", plain, "synth", std::to_string(seconds), "brownnoise"});
    const CommandResult result =
        runCommand({builtProgram("quagmarsh-mark"), "embed", "--episode", "56", plain, marked});
    EXPECT_EQ(result.status, 0) << result.errors;
    return marked;
}

template <class Popup>
bool isCurrent() {
    return dynamic_cast<Popup*>(QMScreenManager::curPopup().get()) != nullptr;
}

std::string title(const char* section) {
    return QMGlobals::COPY().child(section).child_value("title");
}

TEST(Sync, AMarkedSoundFileLeadsThroughTheConnectedScreenToTheGame) {
    const TempFolder folder;
    Journey journey({.listen = markedSoundtrack(folder, 32)});
    journey.run("until 2 WM Content found: 56 \n until 1 PAUSING EPISODE LOAD: 56");
    journey.play("home");
    journey.run("until 5 SHOW NEW SCREEN: connected \n wait 0.3");
    EXPECT_TRUE(journey.shows("connected_scuttler"));
    EXPECT_TRUE(journey.shows("sync_spinner_icon_connected"));

    journey.run("until 10 SHOW NEW SCREEN: game \n until 30 SET STATE: startscreen - startscreen1");
    EXPECT_NEAR(journey.device().uptime().count(), 30, 0.02);
    EXPECT_EQ(journey.count("timeshift detected"), 0);
    EXPECT_EQ(journey.count("LOG ACTION: audio-sync success"), 1);
}

TEST(Sync, LostSyncBringsHelpAfterTenSecondsAndResyncTakesItAway) {
    Journey journey({.size = {1024, 576}});
    journey.play("home");
    journey.run("hear 56 120 \n until 10 SHOW NEW SCREEN: game \n silence \n until 12.1 WM Lost sync \n wait 9.9");
    EXPECT_FALSE(isCurrent<PopupErrorSyncDropped>());
    journey.run("wait 1.5");
    ASSERT_EQ(journey.pictures("help_white_bg").size(), 4);
    EXPECT_GE(journey.pictures("sync_alert_bg").at(0).y, 0);
    EXPECT_LE(journey.pictures("help_btn_ignore").at(0).bottom(), 576);

    const std::size_t textsBefore = journey.texts().size();
    journey.run("drag help_white_bg 360 0");
    EXPECT_EQ(journey.texts().size(), textsBefore);
    journey.run("tap help_white_bg");
    EXPECT_EQ(journey.texts().size(), textsBefore + 1);

    journey.run("hear 56 130 \n until 0.1 WM Resync \n until 0.1 SET STATE: timeshift \n wait 0.1");
    EXPECT_FALSE(journey.shows("help_white_bg"));

    // A resync in time spares the viewer the popup.
    journey.run("status syncLost 0 \n wait 4 \n status resync 15 \n wait 8");
    EXPECT_FALSE(isCurrent<PopupErrorSyncDropped>());
    EXPECT_EQ(journey.count("WM Content found:"), 1);
}

TEST(Sync, ResyncGivesTheTopBarBackAndLeavesAnyOtherPopupAlone) {
    Journey journey;
    journey.play("home");
    journey.run("status syncLost 0 \n wait 11.5");
    EXPECT_FALSE(journey.shows("ui_btn_info"));
    journey.run("status resync 15 \n wait 1");
    EXPECT_TRUE(journey.shows("ui_btn_info"));

    journey.run("status syncLost 0 \n wait 11.5 \n tap help_btn_report_a_problem \n until 0.8 POPUP CLOSED");
    EXPECT_EQ(journey.count("LOG ACTION: fail audio-sync"), 1);

    QMScreenManager::inst().showPopup<PopupErrorMicrophone>();
    journey.run("wait 1 \n status resync 15 \n wait 2");
    EXPECT_TRUE(isCurrent<PopupErrorMicrophone>());
}

TEST(Sync, AnEpisodeThatWasMissingLoadsOnceItsFilesAreThere) {
    Journey journey;
    journey.play("home");
    const std::filesystem::path away = journey.documents() / "away";
    std::filesystem::rename(QMGlobals::EPISODE_PATH("56"), away);
    journey.run("hear 56 120 \n until 1 EPISODES MISSING \n wait 1");

    const auto download = [] {
        QMWatermarkController::inst().stop();
        QMWatermarkController::inst().start();
    };
    download();
    EXPECT_EQ(journey.count("EPISODES MISSING"), 1);
    std::filesystem::rename(away, QMGlobals::EPISODE_PATH("56"));
    download();
    journey.run("until 10 SHOW NEW SCREEN: game");
}

TEST(Sync, TheSameEpisodeFoundAgainGoesBackToTheGame) {
    Journey journey;
    journey.play("home");
    journey.run(R"(hear 56 120
        until 10 SHOW NEW SCREEN: game
        status contentFound 56
        until 2 SHOW NEW SCREEN: connected
        until 3 SHOW NEW SCREEN: game)");
}

TEST(Sync, BadEventsArePassedOverAndABrokenEpisodeEndsAtHome) {
    Journey journey;
    journey.play("home");
    putFile(QMGlobals::EPISODE_PATH("56") / "events.xml", R"(<events><timeOffset>soon</timeOffset>
        <event id="untyped" begin="00:00:10" end="00:00:11"/>
        <event id="getready1" type="getready" begin="later" end="00:00:20"/>
        <event id="startscreen1" type="startscreen" begin="00:00:12" end="00:00:20"/></events>)");
    journey.run(R"(hear 56 120
        until 5 TIME OFFSET IS NOT A NUMBER
        until 10 IGNORING EVENT WITHOUT A TYPE: untyped
        until 2.1 PARSE EVENT ID: startscreen1)");
    EXPECT_EQ(journey.count("PARSE EVENT ID:"), 1);

    putFile(QMGlobals::EPISODE_PATH("76") / "data.xml", "<cut");
    journey.run("hear 76 120 \n until 10 EPISODES MISSING \n until 10 SHOW NEW SCREEN: home \n wait 10");
    EXPECT_EQ(journey.count("EPISODES MISSING"), 1);
}

TEST(Sync, AnUnknownEpisodeAndARefusedMicrophoneHaveTheirNotices) {
    Journey journey;
    journey.device().setMicrophoneAvailable(false);
    journey.play("home");
    journey.run("wait 1");
    EXPECT_THAT(journey.texts(), Contains(title("microphone")));
    journey.run("drag alert_close_cord 0 120 \n until 2 POPUP CLOSED \n wait 3 \n tap ui_error_mic \n wait 1");
    EXPECT_TRUE(PopupErrorMicrophone::OPEN());

    journey.run("drag alert_close_cord 0 120 \n wait 1 \n hear 1023 120 \n until 1 EPISODE DOES NOT EXSIST \n wait 1");
    EXPECT_FALSE(PopupErrorMicrophone::OPEN());
    EXPECT_THAT(journey.texts(), Contains(title("unavailable")));
}

TEST(Sync, ADetectorThatCannotStartIsTheFirstNotice) {
    Journey journey({.hasWatermarkDetector = false});
    journey.run("until 60 SHOW NEW SCREEN: home \n wait 2");
    EXPECT_THAT(journey.texts(), Contains(title("syncError")));
}

TEST(Sync, ListeningInVainEndsInHelpUnlessConnected) {
    Journey journey;
    journey.play("home");
    const auto alert = make<SyncAlert>();
    alert->listening();
    journey.run("wait 12");
    alert->connected();
    journey.run("wait 12");
    alert->listening();
    journey.run("wait 19.9");
    EXPECT_FALSE(isCurrent<PopupErrorSyncUnavailable>());
    journey.run("wait 1.5");
    EXPECT_TRUE(isCurrent<PopupErrorSyncUnavailable>());
    journey.run("tap help_btn_ignore \n until 0.8 POPUP CLOSED");
    EXPECT_EQ(journey.count("LOG ACTION: fail"), 0);
}

TEST(Sync, TheBadgeTurnsAtOneSpeedAndOnlyInItsTurningLooks) {
    Journey journey;
    journey.play("home");
    const auto spinner = make<SyncSpinner>();
    // Bottom to top: background, border, green and pink rings, loading ring, alarm, connected, counter, sync, rewind.
    const auto& layers = spinner->children();
    const auto shown = [&] {
        std::string marks;
        for (const auto& layer : layers) {
            marks += layer->isVisible() ? '+' : '-';
        }
        return marks;
    };
    const DisplayObject& ring = *layers.at(4);
    const DisplayObject& icon = *layers.at(8);

    spinner->showSync();
    spinner->showSync();
    journey.run("wait 1");
    EXPECT_NEAR(ring.rotation(), degrees(5 * 60), degrees(5));
    EXPECT_DOUBLE_EQ(icon.rotation(), -ring.rotation());

    spinner->showTimeShift();
    spinner->stop();
    const double stopped = ring.rotation();
    journey.run("wait 0.5");
    EXPECT_EQ(ring.rotation(), stopped);
    EXPECT_EQ(shown(), "+++-+-+--+");

    spinner->showSync();
    spinner->showConnected();
    journey.run("wait 0.5");
    EXPECT_EQ(ring.rotation(), stopped);
    EXPECT_EQ(shown(), "+++---+---");
}

TEST(Sync, TheAppInItsWindowHearsARealMicrophoneUntilItGoesAway) {
    const TempFolder folder;
    const std::string programme = markedSoundtrack(folder, 60);
    const std::string socket = folder / "socket";
    const auto withSound = [&](std::vector<std::string> command) {
        command.insert(
            command.begin(),
            {"env", "HOME=" + folder.path().string(), "XDG_RUNTIME_DIR=" + folder.path().string(),
             "XDG_CONFIG_HOME=" + folder.path().string(), "PULSE_SERVER=unix:" + socket, "SDL_AUDIODRIVER=pulseaudio"});
        return command;
    };
    Process server(
        withSound({"sh", "-c", "exec pulseaudio \"$@\" 2>&1", "sh", "-n", "--exit-idle-time=-1", "--log-level=info",
                   "--log-target=stderr", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                   "--load=module-null-sink sink_name=television",
                   "--load=module-remap-source master=television.monitor source_name=microphone"}));
    ASSERT_TRUE(server.awaitLine("Daemon startup complete")) << server.output();

    const VirtualDisplay display;
    Process app(display.on(
        withSound({builtProgram("quagmarsh"), "--size", "320x240", "--trace", "--documents", folder / "documents"})));
    ASSERT_TRUE(app.awaitLine("Lumivane WM starting detection")) << app.errors();
    const Process television(withSound({"paplay", programme}));
    ASSERT_THAT(app.awaitLine("] WM "), testing::Optional(testing::EndsWith("First sync")));
    ASSERT_TRUE(app.awaitLine("WM Content found: 56")) << app.output();

    server.stop();
    EXPECT_TRUE(app.awaitLine("WM MIC PERMISSION DENIED"));
    EXPECT_EQ(app.stop(), 0) << app.errors();
}

}  // namespace
}  // namespace test
