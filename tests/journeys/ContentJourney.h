#pragma once

#include <gmock/gmock.h>

#include <pugixml.hpp>

#include "core/QMGlobals.h"
#include "journeys/Journey.h"
#include "platform/runtime/Files.h"
#include "support/FolderContents.h"
#include "support/TestRun.h"
#include "support/WebServer.h"

namespace test {

/// The app, with a player's scores on the device, beside a server that publishes this build's content.
class ContentJourney : public testing::Test {
protected:
    static constexpr const char* LATER = "2026-11-30 09:00:00";

    ContentJourney() {
        _journey.setup().settings["configUrl"] = _server.url("/config.xml");
        _config.load_file((builtPublishFolder() / "config.xml").c_str());
        for (const auto* pack : {"episodes.zip", "global.zip"}) {
            std::filesystem::create_symlink(builtPublishFolder() / pack, _server.root() / pack);
        }
        announce("download/episode/url", _server.url("/episodes.zip"));
        announce("download/global/url", _server.url("/global.zip"));
        putFile(_root / "data/globalscores.json", SCORES);
    }

    ~ContentJourney() override { EXPECT_EQ(platform::readFile(_root / "data/globalscores.json"), SCORES); }

    /// Changes one element of the remote configuration.
    void announce(const char* path, const std::string& text) {
        _config.document_element().first_element_by_path(path).text() = text.c_str();
        _config.save_file((_server.root() / "config.xml").c_str());
    }

    void announceAttribute(const char* path, const char* name, const std::string& value) {
        _config.document_element().first_element_by_path(path).attribute(name) = value.c_str();
        _config.save_file((_server.root() / "config.xml").c_str());
    }

    /// Whether the notice with those texts of `copy` is on show.
    bool showsNotice(const char* copyPath) {
        const std::vector<std::string> texts = _journey.texts();
        const std::string subTitle = qm::QMGlobals::COPY().first_element_by_path(copyPath).child_value("subTitle");
        return std::ranges::find(texts, subTitle) != texts.end();
    }

    /// Runs until the next popup has dropped in, and says whether it is that notice.
    bool nextNoticeIs(const char* copyPath, int seconds = 30) {
        _journey.run("until " + std::to_string(seconds) + " SHOW POPUP \n wait 1.6");
        return showsNotice(copyPath);
    }

    void tapButton() { _journey.run("tap alert_blank_btn"); }

    /// The hidden gesture that offers an update.
    void holdCorner() {
        _journey.run("hold 20 90 5.2");
        ASSERT_TRUE(nextNoticeIs("appStart/dataUpdate"));
    }

    /// From the request for an update to the home menu that follows it.
    void waitForHome() {
        _journey.run("until 5 NEW SCREEN: updating \n until 60 SHOW NEW SCREEN: home \n wait 0.5");
        EXPECT_TRUE(_journey.shows("home_btn_my_prizes"));
    }
    void pullNoticeAway() { _journey.run("drag alert_close_cord 0 120"); }

    /// Whether both trees are as the build made them, besides files of the user's own, and the folders they lie in.
    bool isContentWhole(const std::vector<std::string>& besides = {}) const {
        const auto isUsers = [&](const auto& entry) {
            return std::ranges::any_of(besides, [&](const std::string& file) {
                return entry.first == file || file.starts_with(entry.first + "/");
            });
        };
        return std::ranges::all_of(std::array{"episodes", "global"}, [&](const char* tree) {
            FolderContents found = contentsOf(_root / tree);
            std::erase_if(found, isUsers);
            return found == contentsOf(builtApplicationFolder() / "assets" / tree);
        });
    }

    WebServer _server;
    Journey _journey;
    const std::filesystem::path _root = _journey.documents() / qm::QMGlobals::APP_ROOT;

private:
    static constexpr std::string_view SCORES = R"({"episode_56":{"rounds":[],"totalYearSpheres":3,"wonPrize":true}})";

    pugi::xml_document _config;
};

}  // namespace test
