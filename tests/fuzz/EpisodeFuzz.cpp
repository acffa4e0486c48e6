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
    try {
        const auto content = qm::EpisodeContent::read(document.document_element().child("episode"));
        (void)qm::records::progress(content.rounds);
    } catch (const qm::BadEpisode&) {
    }
    return 0;
}
