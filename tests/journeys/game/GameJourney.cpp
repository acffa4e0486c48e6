#include "journeys/game/GameJourney.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/QMScreenManager.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace test {
namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(platform::readFile(file).value_or("null"));
}

}  // namespace

GameJourney::GameJourney(Setup setup) : Journey(std::move(setup)) {
    play("home");
}

void GameJourney::edit(int episode, std::string_view file, std::string_view from, std::string_view to) {
    const auto path = episodeFolder(episode) / file;
    const auto text = platform::readFile(path).value();
    ASSERT_NE(text.find(from), std::string::npos) << from;
    putFile(path, platform::replaceAll(text, from, to));
}

void GameJourney::letViewerWin(int episode) {
    setStudioYears(episode, -200000);
}

void GameJourney::letViewerLose(int episode) {
    setStudioYears(episode, 20000);
}

void GameJourney::setStudioYears(int episode, int year) {
    const auto path = episodeFolder(episode) / "data.xml";
    pugi::xml_document document;
    document.load_file(path.c_str());
    for (const auto& won : document.select_nodes("//round/*[. != 0]")) {
        won.node().text().set(year);
    }
    document.save_file(path.c_str());
}

void GameJourney::hear(int episode, double seconds) {
    run(fmt::format("hear {} {}", episode, seconds + 120));
}

void GameJourney::join(int episode, double seconds) {
    hear(episode, seconds);
    run("until 20 SHOW NEW SCREEN: game");
}

void GameJourney::reach(std::string_view state, int number) {
    run(fmt::format("until 700 STATE: {} ID: {} TYPE\nwait 0.7", state, number));
}

void GameJourney::set(std::string_view state, std::string_view id) {
    qm::QMScreenManager::curScreen()->setState(state, id);
    run("wait 0.7");
}

void GameJourney::answer(int question, std::string_view label) {
    reach(label.size() == 1 ? "multiplechoicemc" : "multiplechoicetf", question);
    run(fmt::format("tap game_question_btn_label_{}", label));
}

void GameJourney::predict(int game, std::string_view label) {
    reach("gamesingleplay", game);
    run(fmt::format("tap game_question_btn_label_{}", label));
}

void GameJourney::predict(int game, int episode, int contestant) {
    reach("gameallplay", game);
    run(fmt::format("tap PlayerProfilePic{}ep{}", contestant, episode));
}

void GameJourney::pick(int round, std::string_view picture) {
    reach("yearspherechoose", round);
    run(fmt::format("wait 3.5\ntap {}", picture));
}

bool GameJourney::says(std::string_view text) {
    return std::ranges::count(texts(), text) > 0;
}

std::filesystem::path GameJourney::episodeFolder(int episode) const {
    return documents() / fmt::format("QuagmarshAssets/episodes/ep{}", episode);
}

std::filesystem::path GameJourney::progressFile(int episode) const {
    return documents() / fmt::format("QuagmarshAssets/data/episode_data_{}.json", episode);
}

std::filesystem::path GameJourney::scoreFile() const {
    return documents() / "QuagmarshAssets/data/globalscores.json";
}

nlohmann::json GameJourney::progress(int episode) const {
    return readJson(progressFile(episode));
}

nlohmann::json GameJourney::summary(int episode) const {
    return readJson(scoreFile())[fmt::format("episode_{}", episode)];
}

nlohmann::json column(const nlohmann::json& list, const std::string& pointer) {
    auto values = nlohmann::json::array();
    for (const auto& element : list) {
        values.push_back(element.at(nlohmann::json::json_pointer(pointer)));
    }
    return values;
}

}  // namespace test
