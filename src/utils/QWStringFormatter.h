#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// Where one token letter stands in a format: from its first occurrence to just after its last.
struct TokenRun {
    char token = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// Writes a value through a format in which each run of a token letter stands for a text, and the rest for itself.
template <typename Value>
class QWStringFormatter {
public:
    using Extractor = std::function<std::string(const Value&, const TokenRun&)>;

    /// `tokens` lists the token letters, with commas between them.
    QWStringFormatter(std::string format, std::string_view tokens, Extractor extract)
        : _format(std::move(format)), _extract(std::move(extract)) {
        for (const char token : tokens) {
            if (const auto begin = _format.find(token); token != ',' && begin != std::string::npos) {
                _runs.push_back({token, begin, _format.rfind(token) + 1});
            }
        }
        std::ranges::sort(_runs, {}, &TokenRun::begin);
    }

    std::string formatValue(const Value& value) const {
        std::string text;
        std::size_t position = 0;
        for (const TokenRun& run : _runs) {
            text += _format.substr(position, run.begin - std::min(position, run.begin));
            text += _extract(value, run);
            position = run.end;
        }
        return text + _format.substr(position);
    }

private:
    std::string _format;
    std::vector<TokenRun> _runs;
    Extractor _extract;
};

}  // namespace qm
