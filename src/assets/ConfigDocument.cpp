#include "assets/ConfigDocument.h"

#include <limits>
#include <sstream>

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "platform/net/Http.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"
#include "utils/QWDateFormatter.h"

namespace qm {
namespace {

constexpr double SPARE_BYTES = 6'250'000;

bool isWebPage(pugi::xml_node root) {
    return lowerCase(root.name()) == "html" || root.child("html") || root.child("head");
}

std::optional<ConfigDocument> readDocument(const std::filesystem::path& file) {
    auto document = ConfigDocument::parse(Files::inst().read(file).value_or(""));
    if (!document) {
        QMLogger::log("UNABLE TO READ CONFIG:", file);
    }
    return document;
}

}  // namespace

std::string cacheBusting(const std::string& url) {
    const char separator = url.find('?') == std::string::npos ? '?' : '&';
    return fmt::format("{}{}t={}", url, separator, device().wallClock().time_since_epoch().count());
}

std::optional<ConfigDocument> ConfigDocument::parse(std::string_view text) {
    // As a fragment, text outside the root is kept, where it can be seen, instead of being passed over.
    constexpr unsigned OPTIONS = pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_fragment;
    auto xml = std::make_shared<pugi::xml_document>();
    const bool parsed = xml->load_buffer(text.data(), text.size(), OPTIONS, pugi::encoding_utf8);
    const pugi::xml_node root = xml->document_element();
    if (!parsed || !root || root.previous_sibling() || root.next_sibling() || isWebPage(root)) {
        return std::nullopt;
    }
    return ConfigDocument(std::move(xml));
}

ConfigDocument ConfigDocument::shipped(const std::filesystem::path& folder) {
    return readDocument(folder / FILE_NAME).value_or(*parse("<xml/>"));
}

std::optional<ConfigDocument> ConfigDocument::saved() {
    return readDocument(savedFile());
}

std::filesystem::path ConfigDocument::savedFile() {
    return QMGlobals::EPISODES_DIR() / FILE_NAME;
}

ConfigDocument ConfigDocument::inForce() {
    auto xml = std::make_shared<pugi::xml_document>();
    xml->append_copy(QMGlobals::CONFIG_XML());
    return ConfigDocument(std::move(xml));
}

Handle ConfigDocument::fetch(Lifetime owner, const std::string& url, Completion done) {
    const auto judge = [done = std::move(done)](const HttpResponse& response) {
        const auto document = response.ok() ? parse(response.body) : std::nullopt;
        if (!document) {
            QMLogger::log("NO REMOTE CONFIG:", response.ok() ? "the answer is no configuration" : response.error);
        }
        done(document);
    };
    return Http::inst().get(std::move(owner), {.url = cacheBusting(url)}, judge);
}

void ConfigDocument::save() const {
    // Without indentation, which would swell a deeply nested document by the square of its depth.
    std::ostringstream text;
    _xml->save(text, "", pugi::format_default, pugi::encoding_utf8);
    Files::inst().writeAsync(savedFile(), std::move(text).str());
}

void ConfigDocument::putInForce() const {
    QMGlobals::setConfigXML(_xml);
}

std::optional<WallTime> ConfigDocument::timestamp() const {
    return QWDateFormatter::parseDateString(text("download/episode/timestamp"));
}

double ConfigDocument::totalSize() const {
    return platform::readNumber(_xml->document_element().child("download").attribute("totalSize").value());
}

bool ConfigDocument::isDiskLow() const {
    const double totalSize = this->totalSize();
    const auto available = static_cast<double>(device().freeSpace(documentsFolder()));
    const bool enough = available > 0 && available > totalSize + SPARE_BYTES;  // never, for a size that is no number
    return !enough;
}

std::uint64_t ConfigDocument::packAllowance() const {
    constexpr auto LARGEST = std::numeric_limits<std::uint64_t>::max();
    const bool says = !trimmed(_xml->document_element().child("download").attribute("totalSize").value()).empty();
    const double size = totalSize();
    return says && size >= 0 && size < static_cast<double>(LARGEST) ? static_cast<std::uint64_t>(size) : LARGEST;
}

std::string ConfigDocument::text(const char* path) const {
    return std::string(trimmed(_xml->document_element().first_element_by_path(path).text().get()));
}

bool ConfigDocument::isOn(const char* path) const {
    const std::string value = text(path);
    return value == "true" || value == "yes";
}

}  // namespace qm
