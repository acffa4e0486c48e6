/*
 * Looks up the rule for a label's key and rewrites the value by it. The text rules refuse a blank
 * value and pass their result through reportingChange(), which compares it with the original.
 * Reports throw while the debug switch is on, so a changed or refused label then ends in an
 * exception; with the switch off the caller gets the cleaned text or none. LabelValidator stands
 * apart: it only compares and reports nothing.
 */
#include "analytics-client/util/LabelCleanser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "analytics-client/VantraLabelKeys.h"
#include "analytics-client/util/Helper.h"
#include "analytics-client/util/VantraDebug.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace vantra {
namespace {

// Both the replacement for a blank counter name and an input that is itself treated as missing.
constexpr char NO_COUNTER_NAME[] = "no.name.page";
constexpr std::string_view PAGE_SUFFIX = ".page";

/// Lower-cases the text and joins its words by `separator`. Characters in `kept` count as part of a word.
std::string joinWords(std::string_view text, char separator, std::string_view kept = {}) {
    // "Hello, World!" with '_' passes through "hello_world_" to "hello_world". Since replaceRuns()
    // leaves at most one separator at each end, one test per end is enough.
    auto result = Helper::replaceRuns(platform::lowerCase(text), kept, separator);
    if (result.ends_with(separator)) {
        result.pop_back();
    }
    return result.starts_with(separator) ? result.substr(1) : result;
}

// Any difference counts, even letter case or a space at the end.
std::string reportingChange(std::string_view original, std::string outcome) {
    if (outcome != original) {
        VantraDebug::reportArgumentError(
            fmt::format("Label had to be cleaned from: {} to {} error only thrown in debug mode", original, outcome));
    }
    return outcome;
}

// Serves label keys and the master brand value alike. Text made only of punctuation is not blank,
// so it gives an empty text, not none.
OptionalText generalRule(std::string_view text) {
    if (Helper::isBlank(text)) {
        VantraDebug::reportArgumentError("Label or Label Key must not be null or empty");
        return std::nullopt;
    }
    return reportingChange(text, joinWords(text, '_'));
}

bool hasValue(std::string_view value) {
    if (Helper::isBlank(value)) {
        VantraDebug::reportArgumentError("Label value must not be null or empty");
        return false;
    }
    return true;
}

// "My App" becomes "my-app".
OptionalText strictRule(std::string_view value) {
    if (!hasValue(value)) {
        return std::nullopt;
    }
    return reportingChange(value, joinWords(value, '-'));
}

// Keeps letter case and inner punctuation, unlike the other text rules: " A|B " becomes "A!B".
OptionalText customRule(std::string_view value) {
    if (!hasValue(value)) {
        return std::nullopt;
    }
    auto outcome = Helper::trim(value);
    std::ranges::replace(outcome, '|', '!');
    return reportingChange(value, outcome);
}

// A number read as 12.5 gives "13". The fixed format without decimals keeps large timestamps from
// being written with an exponent. Nothing is reported here, not even for NaN.
std::string wholeNumberRule(std::string_view value) {
    const double number = platform::readNumber(value);
    return std::isnan(number) ? "NaN" : fmt::format("{:.0f}", Helper::roundHalfUp(number));
}

}  // namespace

const LabelRuleMap& LabelRuleMap::getInstance() {
    static const LabelRuleMap instance;
    return instance;
}

// The map holds views of the keys, so their text must live as long as this single instance, which
// lasts until the program ends.
LabelRuleMap::LabelRuleMap()
    : _rules{
          {VantraLabelKeys::APP_NAME, LabelRule::STRICT},
          {VantraLabelKeys::APP_TYPE, LabelRule::STRICT},
          {VantraLabelKeys::QRB_SITE, LabelRule::STRICT},
          {VantraLabelKeys::PLAYER_NAME, LabelRule::STRICT},
          {VantraLabelKeys::PLAYER_WINDOW_STATE, LabelRule::STRICT},
          {VantraLabelKeys::STORE_STATE, LabelRule::STRICT},
          {VantraLabelKeys::STORE_EDITORIAL, LabelRule::STRICT},
          {VantraLabelKeys::STORE_AVAILABILITY, LabelRule::STRICT},
          {VantraLabelKeys::STORE_SOURCE, LabelRule::STRICT},
          {VantraLabelKeys::EVENT_MASTER_BRAND, LabelRule::EVENT_MASTER_BRAND},
          {VantraLabelKeys::QRB_COUNTER_NAME, LabelRule::COUNTERNAME},
          {VantraLabelKeys::QRB_HASHED_ID, LabelRule::NO_CLEANSING},
          {VantraLabelKeys::MEDIA_TIMESTAMP, LabelRule::WHOLE_NUMBER},
      } {}

LabelRule LabelRuleMap::ruleFor(std::string_view key) const {
    const auto found = _rules.find(key);
    return found == _rules.end() ? LabelRule::CUSTOM : found->second;
}

OptionalText LabelCleanser::cleanLabelKey(std::string_view key) const {
    return generalRule(key);
}

OptionalText LabelCleanser::cleanLabelValue(std::string_view key, std::string_view value) const {
    switch (_rules.ruleFor(key)) {
        case LabelRule::STRICT: return strictRule(value);
        case LabelRule::EVENT_MASTER_BRAND: return generalRule(value);
        case LabelRule::COUNTERNAME: return cleanCountername(value);
        // Returned as it is, even when blank, and without a report.
        case LabelRule::NO_CLEANSING: return std::string(value);
        case LabelRule::WHOLE_NUMBER: return wholeNumberRule(value);
        case LabelRule::CUSTOM: break;
    }
    // Placed after the switch so that a key without a rule of its own, and with it every path,
    // still gets a result.
    return customRule(value);
}

// "News..Sport/Home" becomes "news..sport_home", then "news.sport_home" and at last
// "news.sport_home.page".
std::string LabelCleanser::cleanCountername(std::string_view name) const {
    if (Helper::isBlank(name) || name == NO_COUNTER_NAME) {
        VantraDebug::reportArgumentError("Countername should not be null, default countername set");
        return NO_COUNTER_NAME;
    }
    // Keeping the dot lets it divide the sections of a name, but runs of dots then survive and are
    // folded below.
    auto outcome = joinWords(name, '_', ".");
    const auto bothDots = [](char a, char b) { return a == '.' && b == '.'; };
    outcome.erase(std::unique(outcome.begin(), outcome.end(), bothDots), outcome.end());
    // A name that already has the ending does not get it twice.
    if (!Helper::endsWith(outcome, PAGE_SUFFIX)) {
        outcome += PAGE_SUFFIX;
    }
    return reportingChange(name, outcome);
}

bool LabelValidator::isValidManagedLabel(ManagedLabel label, std::string_view value) {
    switch (label) {
        case ManagedLabel::VODLARK_STATE: return value == "purchased" || value == "free";
        case ManagedLabel::STORE_ED_TYPE: return value == "archive" || value == "standard";
        case ManagedLabel::VODLARK_AVAIL: return value == "avail" || value == "unavail" || value == "soon";
        case ManagedLabel::STORE_REFERRAL: return value == "vodlark" || value == "store";
        // Any text that is not blank will do; the form of the id is not checked.
        case ManagedLabel::QRB_HASHED_ID: return !Helper::isBlank(value);
        case ManagedLabel::QRB_SITE:
        // These labels have no fixed set of values, so every value passes.
        case ManagedLabel::EVENT_MASTER_BRAND: break;
    }
    return true;
}

}  // namespace vantra
