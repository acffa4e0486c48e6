// A player file: an episode's saved progress, or the score file with each episode's summary.
#include <nlohmann/json.hpp>

#include "FuzzRun.h"
#include "core/QMData.h"
#include "core/QMGlobals.h"
#include "data/EpisodeContent.h"
#include "data/PlayerRecords.h"
#include "data/Winnings.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    static const auto fresh = [] {
        pugi::xml_document document;
        document.load_file(QUAGMARSH_EPISODE_DATA);
        return qm::EpisodeContent::read(document.document_element().child("episode")).rounds;
    }();
    const std::string_view text = fuzz::textOf(data, size);

    const auto folder = qm::QMGlobals::USER_DIR();
    test::putFile(folder / "episode_data_56.json", text);
    test::putFile(folder / "globalscores.json", text);

    auto rounds = fresh;
    qm::records::restoreProgress(qm::QMData::inst().loadEpisode("56"), rounds, 12);
    // A damaged file has been moved aside, where a long run would pile them up.
    std::filesystem::remove(folder / "episode_data_56.unreadable-1.json");
    (void)qm::records::progress(rounds);
    qm::records::restoreProgress(platform::parseJson(text), rounds, 8);
    (void)qm::Winnings::read().yearSpheres(56);
    (void)qm::records::mergeSummary(qm::QMData::inst().getGlobalEpisode("56"), rounds, size % 2 == 0);
    (void)qm::records::mergeSummary(platform::parseJson(text), rounds, true);
    return 0;
}
