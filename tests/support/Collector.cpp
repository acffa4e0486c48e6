/*
 * Points the program's settings at a local collector and turns the requests it received into key
 * and value maps that tests can match.
 */
#include "support/Collector.h"

#include "platform/net/Url.h"
#include "platform/runtime/Text.h"

namespace test {

using namespace platform;

// Works on its own copy, so the caller's settings stay unchanged.
Settings Collector::receiving(Settings settings) const {
    settings.set("secureCollectionHost", secureHost());
    settings.set("audienceHost", secureHost());
    settings.set("caFile", certificate());
    return settings;
}

std::vector<Beacon> Collector::beacons(std::string_view path) const {
    std::vector<Beacon> found;
    for (const auto& request : requests()) {
        const auto parts = split(request, '?');
        if (parts.size() != 2 || parts[0] != path) {
            continue;
        }
        Beacon& beacon = found.emplace_back();
        for (const auto& parameter : split(parts[1], '&')) {
            const auto pair = split(parameter, '=');
            // Decoding comes after splitting, so an encoded separator stays in its value: a=1%262
            // gives "1&2". A repeated key keeps its last value.
            beacon[percentDecode(pair.at(0))] = percentDecode(pair.at(1));
        }
    }
    return found;
}

std::vector<std::string> Collector::values(const std::string& key) const {
    std::vector<std::string> found;
    for (const auto& beacon : beacons()) {
        if (beacon.contains(key)) {
            found.push_back(beacon.at(key));
        }
    }
    return found;
}

// An empty value means that the key must be absent: {a: "1", b: ""} matches a beacon with a = 1
// and no b.
testing::Matcher<const Beacon&> Carries(const Beacon& labels) {
    using namespace testing;
    std::vector<Matcher<const Beacon&>> each;
    for (const auto& [key, value] : labels) {
        if (value.empty()) {
            each.emplace_back(Not(Contains(Key(key))));
        } else {
            each.emplace_back(Contains(Pair(key, value)));
        }
    }
    return AllOfArray(each);
}

}  // namespace test
