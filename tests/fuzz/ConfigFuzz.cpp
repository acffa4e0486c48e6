// config.xml, as the installer and the updater read it, and its schedule of episodes.
#include "FuzzRun.h"
#include "assets/ConfigDocument.h"
#include "core/QMGlobals.h"
#include "data/EpisodeModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    // The run keeps every document that has been in force, so that nodes taken from one stay valid.
    static int inputs = 0;
    if (++inputs % 256 == 0) {
        run.restart();
    }
    const auto document = qm::ConfigDocument::parse(fuzz::textOf(data, size));
    if (!document) {
        return 0;
    }
    (void)document->version();
    (void)document->timestamp();
    (void)document->isDiskLow();
    (void)document->episodesUrl();
    document->putInForce();
    for (const pugi::xml_node element : qm::QMGlobals::CONFIG_XML().child("episodes").children("episode")) {
        const qm::EpisodeModel episode(element);
        (void)episode.day();
        (void)episode.date();
        (void)episode.delay();
    }
    return 0;
}
