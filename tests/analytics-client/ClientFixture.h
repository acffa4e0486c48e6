#pragma once

#include "analytics-client/VantraClient.h"
#include "analytics-client/VantraSettings.h"
#include "analytics-client/util/Helper.h"
#include "platform/measure/ApplicationTag.h"
#include "platform/measure/PageBridge.h"
#include "platform/scene/Stage.h"
#include "support/Collector.h"
#include "support/TestRun.h"

namespace vantra {

using namespace std::chrono_literals;
using test::Carries;
using testing::ElementsAre;
using testing::IsEmpty;

/// The message of what `action` throws, or "nothing".
inline std::string refusalOf(const std::function<void()>& action) {
    try {
        // Something thrown that is no std::exception passes through and fails the test.
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "nothing";
}

// Time stands still here until a test changes the two public fields.
struct FakePlayer : PlayerDelegate {
    Milliseconds getPosition() override { return position; }
    Milliseconds getTimestamp() override { return timestamp; }

    Milliseconds position{0};
    Milliseconds timestamp{0};
};

class FakePage : public platform::PageBridge {
public:
    /// `text` holds the cookies.
    FakePage(std::string scheme, std::string host, std::string text)
        : _protocol(std::move(scheme)), _hostname(std::move(host)), _cookies(std::move(text)) {}

    static void open(const std::string& scheme, const std::string& host, const std::string& text) {
        install(std::make_shared<FakePage>(scheme, host, text));
    }

    std::string protocol() const override { return _protocol; }
    std::string hostname() const override { return _hostname; }
    std::string cookies() const override { return _cookies; }

private:
    std::string _protocol;
    std::string _hostname;
    std::string _cookies;
};

/// A client in debug mode for the measurement service, with `more` laid over that.
inline std::unique_ptr<VantraClient> makeClient(const Config& more = {}) {
    Config config{{"debug", "1"}, {"comscore.host", "measure.invalid"}};
    // Entries of `more` win, so a test turns debug mode off with {"debug", "0"}.
    Helper::overlay(config, more);
    return std::make_unique<VantraClient>("app", ApplicationType::MOBILE_APP, "start", &platform::Stage::inst(),
                                          config);
}

// `setId` is the setter to call, so the caller chooses which kind of id the video gets.
inline std::shared_ptr<Media> makeVideo(ConsumptionMode mode, void (Media::*setId)(OptionalText),
                                        const std::string& id) {
    auto media = std::make_shared<Media>(MediaAvType::VIDEO, mode);
    (*media.*setId)(id);
    return media;
}

/// Clients whose measurements reach a real collector.
class ClientFixture : public testing::Test {
protected:
    /// Makes `client`, ready for media.
    void startPlayer(const Config& more = {}) {
        client = makeClient(more);
        // In debug mode `setMedia` is refused until there is a counter name.
        client->setCounterName("player");
        client->setPlayerName("My Player");
        client->setPlayerVersion("1.2");
        client->setPlayerDelegate(player);
    }

    /// What has arrived since the last call, once nothing is under way.
    std::vector<test::Beacon> sent(const std::string& path = "/p") {
        // Without the wait, a beacon still on its way would turn up in a later call's result.
        run.until([] { return !platform::loop().inbox().isNetworkBusy(); });
        auto beacons = collector.beacons(path);
        // Stores the new total and erases as many beacons as the old one counted: after 2 seen and
        // 3 arrived, only the third is left.
        beacons.erase(beacons.begin(), beacons.begin() + std::exchange(_seen[path], std::ssize(beacons)));
        return beacons;
    }

    // Declared before `run`, whose initializer uses it. Destruction goes the other way, so the
    // client goes first and the collector last.
    test::Collector collector;
    test::TestRun run{collector.receiving(withBuiltInSettings())};
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::unique_ptr<VantraClient> client;

private:
    // The number of beacons already returned, for each path.
    std::map<std::string, std::ptrdiff_t> _seen;
};

}  // namespace vantra
