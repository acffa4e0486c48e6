// An episode's data.xml, read as the episode reads it when its folder has loaded.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "FuzzRun.h"
#include "data/EpisodeContent.h"
#include "data/PlayerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    qm::EpisodeContent content;
    try {
        content = qm::EpisodeContent::read(document.document_element().child("episode"));
    } catch (const qm::BadEpisode&) {
        return 0;
    }
    // The viewer plays along as the game screen lets them: each contestant's answer, then none, in every round.
    for (qm::RoundModel& round : content.rounds) {
        for (int number = 0; number <= qm::EpisodeContent::QUESTIONS + 1; ++number) {
            if (const auto* question = round.getQuestion(number)) {
                for (int contestant = 0; contestant < 3; ++contestant) {
                    (void)question->studioPlayerAnswerIsCorrect(contestant);
                    round.addAnswer(number, question->convertAnswer(contestant));
                }
                round.addAnswer(number, std::nullopt);
                (void)round.getRoundPoints(number);
            }
        }
        (void)round.getRoundWinners();
        (void)round.getYearSphereWinners();
        (void)round.getGamePlayerID();
    }
    (void)qm::records::mergeSummary(qm::records::progress(content.rounds), content.rounds, true);
    return 0;
}
