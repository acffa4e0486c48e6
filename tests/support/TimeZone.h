#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace test {

/// While it lives, local time is that of the named zone, also in the programs that the test starts.
class TimeZone {
public:
    explicit TimeZone(const char* name) {
        if (const char* before = std::getenv("TZ")) {
            _before = before;
        }
        set(name);
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone() { set(_before); }

private:
    static void set(const std::optional<std::string>& name) {
        name ? ::setenv("TZ", name->c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

    std::optional<std::string> _before;
};

}  // namespace test
