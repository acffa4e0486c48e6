#pragma once

#include <string_view>

#include "analytics-client/Types.h"
#include "analytics-client/enumerations/Enumerations.h"

namespace vantra {

/// Which cleaning rule belongs to which label key.
class LabelRuleMap {
public:
    static const LabelRuleMap& getInstance();

    /// `LabelRule::CUSTOM` for a key without an entry.
    LabelRule ruleFor(std::string_view key) const;

private:
    LabelRuleMap();

    std::map<std::string_view, LabelRule> _rules;
};

/// Brings keys, values and counter names into the forms that the measurement services accept. Whatever it has to
/// change or refuse, it reports through `VantraDebug`.
class LabelCleanser {
public:
    /// Lower-case words joined by "_"; none for a blank key.
    OptionalText cleanLabelKey(std::string_view key) const;

    /// Applies the rule of `key`, which must be clean already. Most rules give none for a blank value.
    OptionalText cleanLabelValue(std::string_view key, std::string_view value) const;

    /// Lower-case words joined by "_" and ".", ending in ".page".
    std::string cleanCountername(std::string_view name) const;

private:
    const LabelRuleMap& _rules = LabelRuleMap::getInstance();
};

namespace LabelValidator {

/// Compares exactly, case included.
bool isValidManagedLabel(ManagedLabel label, std::string_view value);

}  // namespace LabelValidator

}  // namespace vantra
