/*
 * Turns the episode element into rounds, their questions and games, and the players. The rounds
 * are read and checked first, because questions and games are then placed into them by index.
 * Structural faults in the banks throw BadEpisode, while a question or game whose number belongs
 * to no round is left out.
 */
#include "data/EpisodeContent.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

#include "data/Fields.h"

namespace qm {
namespace {

int numberOf(pugi::xml_node element, const char* attribute) {
    // A missing or unreadable number becomes 0, which puts a question in the first round but gives
    // a game no round.
    return fields::integer(element.attribute(attribute).value()).value_or(0);
}

// A player's final score takes one year from each round.
static_assert(EpisodeContent::MAX_IN_BANK <= std::numeric_limits<int>::max() / fields::MAX_NUMBER);

auto entriesOf(pugi::xml_node bank, const char* name) {
    const auto entries = bank.children(name);
    if (std::distance(entries.begin(), entries.end()) > EpisodeContent::MAX_IN_BANK) {
        throw BadEpisode(fmt::format("data.xml has too many entries in its {}", bank.name()));
    }
    return entries;
}

std::vector<RoundModel> readRounds(pugi::xml_node bank) {
    std::vector<RoundModel> rounds;
    for (const auto element : entriesOf(bank, "round")) {
        const int id = rounds.emplace_back(element).id();
        // The new round is already in the list, so a count of one is itself.
        if (std::ranges::count(rounds, id, &RoundModel::id) > 1) {
            throw BadEpisode(fmt::format("data.xml has two rounds with the id {}", id));
        }
    }
    if (rounds.size() < EpisodeContent::ROUNDS) {
        throw BadEpisode(fmt::format("data.xml has {} of {} rounds", rounds.size(), EpisodeContent::ROUNDS));
    }
    return rounds;
}

}  // namespace

EpisodeContent EpisodeContent::read(pugi::xml_node episode) {
    if (!episode) {
        throw BadEpisode("data.xml has no episode");
    }
    EpisodeContent content{.rounds = readRounds(episode.child("roundBank"))};
    const auto place = [&](int round, int number, pugi::xml_node element) {
        if (round != NO_ROUND) {
            // The index is at most 4 for questions and 6 for games, and readRounds has ensured at
            // least seven rounds.
            content.rounds[round].addQuestion(number, element);
        }
    };

    auto question = episode.child("questionBank").child("question");
    // Question elements after the twelfth are ignored, not refused.
    for (int count = 0; question && count < QUESTIONS; ++count, question = question.next_sibling("question")) {
        const int number = numberOf(question, "q");
        place(roundOfQuestion(number), number, question);
    }
    for (const auto game : entriesOf(episode.child("predBank"), "question")) {
        const int number = numberOf(game, "g");
        place(roundOfGame(number), number, game);
    }

    for (int contestant = 0; contestant < PlayerModel::STUDIO_PLAYERS; ++contestant) {
        const auto name = fmt::format("player{}", contestant + 1);
        content.players[contestant] = PlayerModel(episode.child("players").child(name.c_str()));
    }
    return content;
}

int EpisodeContent::roundOfQuestion(int number) {
    constexpr int QUESTIONS_PER_ROUND = 4;
    // Questions 1 to 4 go to round 0, 5 to 8 to round 2, and 9 to 12 to round 4. Numbers below 1
    // count as 1.
    return number > QUESTIONS ? NO_ROUND : (std::max(number, 1) - 1) / QUESTIONS_PER_ROUND * 2;
}

int EpisodeContent::roundOfGame(int number) {
    constexpr std::array GAME_ROUNDS{1, 3, 5, 6};
    return number >= 1 && number <= std::ssize(GAME_ROUNDS) ? GAME_ROUNDS[number - 1] : NO_ROUND;
}

}  // namespace qm
