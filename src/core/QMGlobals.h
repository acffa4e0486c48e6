#pragma once

#include <filesystem>
#include <pugixml.hpp>

#include "core/Prelude.h"
#include "platform/runtime/Run.h"

namespace qm {

/// The app's constants and folder layout, the configuration document in force and the texture scale.
class QMGlobals : public Singleton<QMGlobals> {
public:
    static constexpr std::string_view FONT_BRADY = "brady";
    static constexpr std::string_view FONT_BALDER = "balder";
    static constexpr std::string_view FONT_HELVETICA = "helvetica";

    /// The content root, relative to the documents folder.
    static constexpr std::string_view APP_ROOT = "QuagmarshAssets/";
    static constexpr std::string_view EPISODE_XML_FILE_NAME = "events.xml";
    static constexpr std::string_view EPISODE_FOLDER_NAME = "ep{x}";

    QMGlobals();

    /// The content root.
    static std::filesystem::path EPISODES_DIR();
    static std::filesystem::path EPISODE_ROOT_PATH();
    static std::filesystem::path EPISODE_PATH(std::string_view id);
    static std::filesystem::path GLOBAL_DIR();
    static std::filesystem::path VIDEO_DIR();
    static std::filesystem::path USER_DIR();
    static std::filesystem::path CORE_DIR();
    static std::filesystem::path LOCAL_DIR();

    static std::string UPDATE_CHECK_URL();

    /// The root element of the document in force; empty until there is one. Nodes stay valid for the whole run,
    /// also after another document has come into force.
    static pugi::xml_node CONFIG_XML();
    static void setConfigXML(std::shared_ptr<const pugi::xml_document> document);

    /// The texts of popups, panels and notices. Throws while no document is in force.
    static pugi::xml_node COPY();

    /// Pixels to a logical unit in the texture folders: 1 or 2.
    static int SCALE_FACTOR();

    /// Textures exist at scales 1 and 2 only, so a larger scale counts as 2.
    static void setScaleFactor(int scale);

    /// "x<scale>/<name>/"
    static std::string textureFolder(std::string_view name);

private:
    std::vector<std::shared_ptr<const pugi::xml_document>> _documents;
    int _scaleFactor = 1;
};

}  // namespace qm
