/*
 * Builds an episode's list of timed moments, each with the facts that can be told about it.
 * readEpisode wraps data.xml in a Studio and walks the events in events.xml, taking a type, a
 * number and two times from each. Studio::factsOf then decides by type which part of data.xml the
 * number points to. Points are worked out from the recorded answers, while years are read as
 * stored for each round.
 */
#include "Episode.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/detector/ProgrammeTime.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace bake {
namespace {

/// What the mark's clock reads at the first sample. An episode's time offset is its negative, unless it says otherwise.
constexpr double MARK_START_SECONDS = 120;

// forEachContestant spells out its three calls, so it has to change together with this number.
constexpr int CONTESTANTS = 3;
constexpr int QUESTIONS_A_ROUND = 4;
// Indexed by the game's number less 1: game 3 belongs to round 6.
constexpr std::array ROUND_OF_GAME = {2, 4, 6, 7};

/// One number for each contestant.
using Scores = std::array<int, CONTESTANTS>;

// Fills the number into the name, so "player{}" with 2 looks up player2. A missing child gives
// pugixml's null node, which reads as empty text or 0.
pugi::xml_node numbered(pugi::xml_node parent, fmt::format_string<int&> name, int number) {
    return parent.child(fmt::format(name, number).c_str());
}

// Passes contestants as 1 to 3, which is why callers index a Scores with contestant - 1.
template <typename Score>
Scores forEachContestant(Score score) {
    return {score(1), score(2), score(3)};
}

Scores sum(const Scores& left, const Scores& right) {
    return forEachContestant([&](int contestant) { return left[contestant - 1] + right[contestant - 1]; });
}

/// 1 for each contestant who has the highest score.
Scores best(const Scores& scores) {
    // Ties mark several contestants: {5, 7, 7} gives {0, 1, 1}. Equal scores mark all three, even
    // when they are all 0.
    return forEachContestant([&](int contestant) { return int(scores[contestant - 1] == std::ranges::max(scores)); });
}

// Handles two kinds of question. With a questionAnswer element, the given text must equal it and
// must not be empty. Otherwise the text picks a choice: "2" is right if questionAnswer2 has
// selected="true". An empty text finds no choice there and is wrong.
bool isRight(pugi::xml_node question, std::string_view given) {
    if (const auto truth = question.child("questionAnswer")) {
        return !given.empty() && given == truth.child_value();
    }
    const auto choice = question.child(fmt::format("questionAnswer{}", given).c_str());
    return choice.attribute("selected").value() == std::string_view("true");
}

Scores pointsFor(pugi::xml_node question) {
    return forEachContestant([&](int contestant) {
        return int(isRight(question, numbered(question, "player{}Answer", contestant).child_value()));
    });
}

Scores yearsOf(pugi::xml_node round) {
    return forEachContestant([&](int contestant) { return numbered(round, "player{}", contestant).text().as_int(); });
}

// Questions fill the odd rounds, four to each: question 5 gives (5 - 1) / 4 * 2 + 1 = 3. Number 0
// also gives round 1, because integer division truncates towards zero.
int roundOfQuestion(int number) {
    return (number - 1) / QUESTIONS_A_ROUND * 2 + 1;
}

/// What happened in the studio. Rounds and contestants count from 1 here, as the host counts them.
class Studio {
public:
    explicit Studio(pugi::xml_node episode) : _episode(episode) {}

    /// The number in an event's id is that of a question, a game, a contestant or a round, according to its type.
    Facts factsOf(const std::string& type, int number) const {
        Facts facts;
        // Sets each name first, so that the branches below fill in only what applies and the rest
        // is present but empty.
        for (const char* name : {"round", "period", "question", "a", "b", "c", "answer", "contestant", "total",
                                 "victor", "scorers", "leader", "tied", "winners"}) {
            facts[name] = "";
        }
        facts["number"] = std::to_string(number);
        // Champions come from the years of the whole episode, whatever moment is being described.
        facts["champions"] = names(best(totals()));
        // This test has to come before the one for the prefix "yearsphere", which would take the
        // contestant's number for a round.
        if (type == "playerbarstart" || type == "yearsphereresultplayer") {
            addContestant(facts, number);
        } else if (type == "questionpointtotal" || type.starts_with("yearsphere")) {
            addRound(facts, number);
        } else if (type == "categorygame" || type.starts_with("game")) {
            addGame(facts, number);
        } else {
            addQuestion(facts, number);
        }
        return facts;
    }

private:
    pugi::xml_node find(const char* bank, const char* attribute, int number) const {
        // Compares text, not numbers: an attribute written as "01" is not found by 1.
        return _episode.child(bank).find_child_by_attribute(attribute, std::to_string(number).c_str());
    }

    std::string name(int contestant) const {
        return numbered(_episode.child("players"), "player{}", contestant).child_value();
    }

    /// Of the contestants whose score is not 0.
    std::string names(const Scores& scores) const {
        std::string list;
        auto left = CONTESTANTS - std::ranges::count(scores, 0);
        for (int contestant = 1; contestant <= CONTESTANTS; ++contestant) {
            if (scores[contestant - 1] != 0) {
                // From here `left` counts the names still to come, which picks the separator:
                // three names read "A, B and C", two read "A and B".
                --left;
                list += name(contestant) + (left > 1 ? ", " : left == 1 ? " and " : "");
            }
        }
        return list;
    }

    Scores totals() const {
        Scores years{};
        for (const auto round : _episode.child("roundBank").children("round")) {
            years = sum(years, yearsOf(round));
        }
        return years;
    }

    void addContestant(Facts& facts, int contestant) const {
        // Other numbers leave the facts empty and never reach the array.
        if (contestant >= 1 && contestant <= CONTESTANTS) {
            const int total = totals()[contestant - 1];
            facts["contestant"] = name(contestant);
            facts["total"] = fmt::format("{}{}", total < 0 ? "minus " : "", std::abs(total));
        }
    }

    void addRound(Facts& facts, int round) const {
        Scores points{};
        for (const auto question : _episode.child("questionBank").children("question")) {
            if (roundOfQuestion(question.attribute("q").as_int()) == round) {
                points = sum(points, pointsFor(question));
            }
        }
        const Scores leaders = best(points);
        // A single leader fills "leader", several fill "tied", and the other stays empty. If
        // nobody scored in the round, all three are tied.
        facts[std::ranges::count(leaders, 1) == 1 ? "leader" : "tied"] = names(leaders);
        facts["round"] = std::to_string(round);
        // The ids in roundBank count from 0, hence round - 1. Anyone whose years for that round
        // are not 0 is listed.
        facts["winners"] = names(yearsOf(find("roundBank", "id", round - 1)));
    }

    void addGame(Facts& facts, int number) const {
        const auto game = find("predBank", "g", number);
        if (game && number >= 1 && number <= std::ssize(ROUND_OF_GAME)) {
            addRound(facts, ROUND_OF_GAME[number - 1]);
            // A game without a tvPlayer number counts as contestant 1's.
            addContestant(facts, game.child("tvPlayer").text().as_int(1));
            // Needs the contestant's name from the line above, so the order matters.
            facts["victor"] = isRight(game, "true") ? facts["contestant"] : "";
            facts["question"] = game.child_value("questionTitle");
        }
    }

    void addQuestion(Facts& facts, int number) const {
        const auto question = find("questionBank", "q", number);
        facts["round"] = std::to_string(roundOfQuestion(number));
        facts["period"] = platform::lowerCase(question.child_value("category"));
        facts["question"] = question.child_value("questionTitle");
        facts["answer"] = question.child_value("questionAnswer");
        facts["scorers"] = names(pointsFor(question));
        int choice = 0;
        for (const char* letter : {"a", "b", "c"}) {
            facts[letter] = numbered(question, "questionAnswer{}", ++choice).child_value();
            // Without a questionAnswer element the answer starts out empty and collects the
            // selected choices, two of them as "red, or blue".
            if (isRight(question, std::to_string(choice))) {
                facts["answer"] += (facts["answer"].empty() ? "" : ", or ") + facts[letter];
            }
        }
    }

    // A pugixml node is only a handle, so the document it came from must outlive the Studio.
    pugi::xml_node _episode;
};

/// The number that follows the type in an event's id; 0 without one.
int numberOf(const std::string& id, const std::string& type) {
    // The id "question12" of type "question" leaves "12". An id that does not begin with its type
    // is read whole. The comparison is case-sensitive, so the caller lowers both.
    return platform::readInteger(id.substr(id.starts_with(type) ? type.size() : 0)).value_or(0);
}

}  // namespace

Episode readEpisode(const fs::path& folder) {
    const auto data = readXml(folder / "data.xml");
    const auto timeline = readXml(folder / "events.xml");
    const Studio studio(data.document_element().child("episode"));
    const auto events = timeline.document_element();
    // The default cancels the mark's start, leaving a programme time of 30 seconds at 30. An
    // offset of -100 moves it to 30 + 100 - 120 = 10.
    const double offset = events.child("timeOffset").text().as_double(-MARK_START_SECONDS);

    const auto timeOf = [&](pugi::xml_node event, const char* edge) {
        const double seconds =
            platform::parseProgrammeTime(event.attribute(edge).value()) - offset - MARK_START_SECONDS;
        // NaN is tested by itself because it compares false with 0.
        if (std::isnan(seconds) || seconds < 0) {
            fail(folder / "events.xml", "the {} of \"{}\" is no time of the programme", edge,
                 event.attribute("id").value());
        }
        return seconds;
    };

    Episode episode{.moments = {{.type = "start", .facts = studio.factsOf("start", 0)}}};
    for (const auto event : events.children("event")) {
        const std::string type = platform::lowerCase(event.attribute("type").value());
        const int number = numberOf(platform::lowerCase(event.attribute("id").value()), type);
        episode.moments.push_back({type, timeOf(event, "begin"), studio.factsOf(type, number)});
        // The event that begins last need not end last, so the maximum is taken over all of them.
        episode.end = std::max(episode.end, timeOf(event, "end"));
    }
    // No event is earlier than 0 and the sort is stable, so "start", added first at 0 seconds,
    // stays in front.
    std::ranges::stable_sort(episode.moments, {}, &Moment::seconds);
    return episode;
}

}  // namespace bake
