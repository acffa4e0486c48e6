/*
 * Folder paths are put together afresh on each call: content, videos and user data hang off the
 * documents folder, the core assets off the application folder. The configuration documents and
 * the texture scale live in the singleton, and the static functions reach them through inst().
 * setConfigXML appends a document, CONFIG_XML reads the last one, and COPY takes the texts from
 * it.
 */
#include "core/QMGlobals.h"

#include <fmt/core.h>

#include "platform/runtime/Text.h"

namespace qm {

using std::filesystem::path;

QMGlobals::QMGlobals() : Singleton("Error: Use QMGlobals.inst instead of the new keyword.") {}

path QMGlobals::EPISODES_DIR() {
    return documentsFolder() / APP_ROOT;
}

path QMGlobals::EPISODE_ROOT_PATH() {
    return EPISODES_DIR() / "episodes/";
}

// An id of "12" gives the folder "ep12" inside the episode root.
path QMGlobals::EPISODE_PATH(std::string_view id) {
    return EPISODE_ROOT_PATH() / replaceAll(EPISODE_FOLDER_NAME, "{x}", id);
}

path QMGlobals::GLOBAL_DIR() {
    return EPISODES_DIR() / "global";
}

path QMGlobals::VIDEO_DIR() {
    return GLOBAL_DIR() / "video";
}

path QMGlobals::USER_DIR() {
    return EPISODES_DIR() / "data/";
}

path QMGlobals::CORE_DIR() {
    return LOCAL_DIR() / "core";
}

path QMGlobals::LOCAL_DIR() {
    return applicationFolder() / "assets/";
}

std::string QMGlobals::UPDATE_CHECK_URL() {
    return settings().get("configUrl");
}

pugi::xml_node QMGlobals::CONFIG_XML() {
    const auto& documents = inst()._documents;
    return documents.empty() ? pugi::xml_node() : documents.back()->document_element();
}

// Older documents are kept because a pugi node is a bare pointer into its document. The document
// must not be null, as CONFIG_XML dereferences the last one.
void QMGlobals::setConfigXML(std::shared_ptr<const pugi::xml_document> document) {
    inst()._documents.push_back(std::move(document));
}

pugi::xml_node QMGlobals::COPY() {
    if (inst()._documents.empty()) {
        throw std::logic_error("No configuration document is in force.");
    }
    // A document without a "copy" element gives an empty node here, not an exception.
    return CONFIG_XML().child("copy");
}

int QMGlobals::SCALE_FACTOR() {
    return inst()._scaleFactor;
}

void QMGlobals::setScaleFactor(int scale) {
    inst()._scaleFactor = std::clamp(scale, 1, 2);
}

std::string QMGlobals::textureFolder(std::string_view name) {
    return fmt::format("x{}/{}/", SCALE_FACTOR(), name);
}

}  // namespace qm
