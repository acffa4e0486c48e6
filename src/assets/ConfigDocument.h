#pragma once

#include <filesystem>
#include <optional>
#include <pugixml.hpp>

#include "core/Prelude.h"
#include "platform/runtime/Object.h"
#include "utils/Version.h"

namespace qm {

/// The address with the time appended as the parameter "t", so that no cache answers for the server.
std::string cacheBusting(const std::string& url);

/// One copy of config.xml, as the installer and the updater see it. A missing element reads as empty text. Everything
/// else reads the copy in force, through `QMGlobals`.
class ConfigDocument {
public:
    using Completion = std::function<void(const std::optional<ConfigDocument>&)>;

    static constexpr std::string_view FILE_NAME = "config.xml";

    /// None unless the text is one XML element, and not a web page such as a hotel's network sends instead.
    static std::optional<ConfigDocument> parse(std::string_view text);

    /// The copy in a folder of the application; an empty document when that is damaged.
    static ConfigDocument shipped(const std::filesystem::path& folder);
    static std::optional<ConfigDocument> saved();
    static std::filesystem::path savedFile();
    static ConfigDocument inForce();

    /// Asks the data service once. `done` gets none after a failure, or when the answer does not parse.
    static Handle fetch(Lifetime owner, const std::string& url, Completion done);

    /// Replaces the saved copy, whole or not at all.
    void save() const;
    void putInForce() const;

    bool forceClose() const { return isOn("forceClose"); }
    bool forceUpdate() const { return isOn("forceUpdate"); }
    bool warn3g() const { return isOn("warn3g"); }

    /// The oldest app that is still supported.
    Version version() const { return Version::parse(text("version")); }

    std::string episodesUrl() const { return text("download/episode/url"); }
    std::string globalUrl() const { return text("download/global/url"); }

    /// The date of the content in the packs.
    std::optional<WallTime> timestamp() const;

    /// Whether the device lacks the room for the packs.
    bool isDiskLow() const;

    /// The room that the free-space check makes for the packs, which no one pack may pass; the largest number when
    /// the document does not say.
    std::uint64_t packAllowance() const;

private:
    explicit ConfigDocument(std::shared_ptr<const pugi::xml_document> xml) : _xml(std::move(xml)) {}

    /// 0 when the document does not say, and not a number when what it says is none.
    double totalSize() const;
    std::string text(const char* path) const;
    bool isOn(const char* path) const;

    std::shared_ptr<const pugi::xml_document> _xml;
};

}  // namespace qm
