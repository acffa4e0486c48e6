#pragma once

#include <nlohmann/json.hpp>

#include "journeys/Journey.h"

namespace test {

/// A journey through the sample episodes.
class GameJourney : public Journey {
public:
    static constexpr int TABLE_EPISODE = 56;
    static constexpr int PYRAMID_EPISODE = 76;

    /// Goes as far as the home menu, so that the content is installed and the app is listening.
    explicit GameJourney(Setup setup = {});

    /// Replaces a text in one of an installed episode's files.
    void edit(int episode, std::string_view file, std::string_view from, std::string_view to);

    /// Makes the viewer's win or defeat certain, whatever years are drawn.
    void letViewerWin(int episode);
    void letViewerLose(int episode);

    /// The episode is heard from that programme time on. `join` then waits for the game screen.
    void hear(int episode, double seconds);
    void join(int episode, double seconds = 0);

    /// Lets the programme run until that state has come and its panels are at rest.
    void reach(std::string_view state, int number);

    /// Sets a state as a timed event would, and lets its panels come to rest.
    void set(std::string_view state, std::string_view id = {});

    /// Waits for a question or a game, and taps the answer: "a", "b", "c", "true", "false", "yes" or "no".
    void answer(int question, std::string_view label);
    void predict(int game, std::string_view label);
    void predict(int game, int episode, int contestant);

    /// Waits for a round's pick, and taps the sphere of that picture.
    void pick(int round, std::string_view picture);

    bool says(std::string_view text);

    std::filesystem::path episodeFolder(int episode) const;
    std::filesystem::path progressFile(int episode) const;
    std::filesystem::path scoreFile() const;

    /// What is on disk; null without the file.
    nlohmann::json progress(int episode) const;
    nlohmann::json summary(int episode) const;

private:
    void setStudioYears(int episode, int year);
};

/// The value at a JSON pointer in each element of a list.
nlohmann::json column(const nlohmann::json& list, const std::string& pointer);

}  // namespace test
