/*
 * Reads a date out of loosely written text and writes one through a pattern of token letters.
 * Reading drops the time zones, cuts the text into words and numbers and hands them in order to a
 * set of fields, which finds each number's place from its size, the character after it and what is
 * already filled. Writing checks the pattern, then lets the string formatter ask for the text of
 * each token run. Both share one vocabulary of names, so replacing a name there affects later
 * calls, and each call records its format there.
 */
#include "utils/QWDateFormatter.h"

#include <fmt/core.h>

#include "platform/runtime/LocalTime.h"
#include "platform/runtime/Run.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

using platform::isDigit;
using platform::isLetter;
using Date = QWDateFormatter::Date;

struct Vocabulary {
    QWDateFormatter::DayNames daysLong{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    QWDateFormatter::DayNames daysShort{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QWDateFormatter::MonthNames monthsLong{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    QWDateFormatter::MonthNames monthsShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QWDateFormatter::TimeOfDay timeOfDay{"am", "pm"};
    std::string formatString;
};

Vocabulary& vocabulary() {
    return platform::runState<Vocabulary>();
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return platform::lowerCase(a) == platform::lowerCase(b);
}

/// Takes from the front of `text` for as long as `belongs` holds.
std::string_view takeRun(std::string_view& text, bool (*belongs)(char)) {
    // Empty when the first character does not belong. The parser tests that character beforehand,
    // so its loop always moves on.
    const std::string_view run(text.begin(), std::ranges::find_if_not(text, belongs));
    text.remove_prefix(run.size());
    return run;
}

/// Drops each "GMT" or "UTC", with an offset such as "+0100 " after it.
std::string withoutTimeZones(std::string_view text) {
    std::string rest;
    while (!text.empty()) {
        // Compares three characters at every position in any case, so a zone is also found in the
        // middle of a word.
        if (!equalIgnoringCase(text.substr(0, 3), "GMT") && !equalIgnoringCase(text.substr(0, 3), "UTC")) {
            rest += text.front();
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(3);
        // The offset must go as well. In "Feb 1 00:00:00 GMT-0800 2005" the 0800 would otherwise
        // be read as 800, which takes the year before 2005 is reached.
        if (text.size() >= 6 && (text[0] == '+' || text[0] == '-') && std::ranges::all_of(text.substr(1, 4), isDigit) &&
            text[5] == ' ') {
            text.remove_prefix(6);
        }
    }
    return rest;
}

int numberOf(std::string_view digits) {
    constexpr int CEILING = 1'000'000;  // past every year that makes a date
    int number = 0;
    for (const char digit : digits) {
        // Capping at each digit keeps a long run from overflowing: the largest value before the
        // cap is 10,000,009, which fits an int.
        number = std::min(number * 10 + (digit - '0'), CEILING);
    }
    return number;
}

/// What has been read of a date so far; a negative field is still unset.
class DateFields {
public:
    // Knows a word whole or by its first three letters, so "Sep" and "September" match but "Sept"
    // does not. Weekdays and other unknown words give the position past the list and change
    // nothing.
    void takeWord(std::string_view word) {
        constexpr int MORNING = 12;
        constexpr int AFTERNOON = 13;
        const std::vector<std::string> known = QWDateFormatter::defaultStringKey();
        const auto position = std::ranges::find_if(known,
                                                   [&](std::string_view other) {
                                                       return equalIgnoringCase(word, other) ||
                                                              equalIgnoringCase(word, other.substr(0, 3));
                                                   }) -
                              known.begin();
        if (position < MORNING) {
            fill(_month, static_cast<int>(position));
        } else if (position == MORNING && _hour == 12) {
            _hour = 0;
        } else if (position == AFTERNOON && _hour >= 1 && _hour <= 11) {
            _hour += 12;
        }
    }

    /// `next` is the character after the number. Returns false when the number has no place, which ends the reading.
    bool takeNumber(int number, char next) {
        const bool inDate = next == '/' || next == '-' || next == '.';
        // From 70 up a number can only be a year. So "3/4/70" ends in 1970, while the 69 of
        // "3/4/69" goes through the last rule below and gives 2069.
        if (number >= 70) {
            return (inDate || next == ',' || static_cast<unsigned char>(next) <= ' ') && fill(_year, number);
        }
        if (inDate) {
            // Month before day: "3/4/2005" is the 4th of March. In "2005-03-04" the last number
            // has no separator after it and finds the day through the last rule.
            return fill(_month, number - 1) || fill(_day, number);
        }
        if (next == ':') {
            return fill(_hour, number) || fill(_minute, number);
        }
        // The order matters. Once an hour is known, a plain number completes the time first, as
        // the 30 of "10:20:30" does; then comes the day, and a year only after a month.
        return (_hour >= 0 && fill(_minute, number)) || (_minute >= 0 && fill(_second, number)) || fill(_day, number) ||
               (_month >= 0 && fill(_year, 2000 + number));
    }

    std::optional<Date> date() const {
        constexpr int LAST_YEAR = 275'759;
        // Year, month and day are required, whereas a missing time counts as midnight.
        if (_year < 0 || _year > LAST_YEAR || _month < 0 || _month > 11 || _day < 1 || _day > 31) {
            return std::nullopt;
        }
        const Date date = platform::toWallTime({.year = _year < 100 ? _year + 1900 : _year,
                                                .month = _month + 1,
                                                .day = _day,
                                                .hour = std::max(_hour, 0),
                                                .minute = std::max(_minute, 0),
                                                .second = std::max(_second, 0)});
        // Reading the result back catches a day that its month lacks: 31 April passes the range
        // check, but no local date has that day and month.
        const platform::LocalTime built = platform::toLocalTime(date);
        if (built.day != _day || built.month != _month + 1) {
            return std::nullopt;
        }
        return date;
    }

private:
    // The first value wins. The result tells whether the value was taken, so that callers can
    // chain places with || until one is open.
    static bool fill(int& field, int value) {
        if (field >= 0) {
            return false;
        }
        field = value;
        return true;
    }

    int _year = -1;
    // Counted from 0, like the positions in the list of month names.
    int _month = -1;
    int _day = -1;
    int _hour = -1;
    int _minute = -1;
    int _second = -1;
};

bool isValidFormat(std::string_view format) {
    bool hasToken = false;
    for (std::size_t index = 0; index < format.size(); ++index) {
        const char c = format[index];
        if (c == ',' || QWDateFormatter::VALID_PATTERN_CHARS.find(c) == std::string_view::npos) {
            continue;
        }
        // A letter may stand in one run only, because the formatter replaces everything from its
        // first to its last occurrence: in "DD/MM/DD" the month would be swallowed. An earlier
        // occurrence also guarantees that index - 1 exists.
        if (format.find(c) < index && format[index - 1] != c) {
            return false;
        }
        hasToken = true;
    }
    return hasToken;
}

}  // namespace

std::optional<Date> QWDateFormatter::parseDateString(std::string_view text, std::string_view format) {
    const std::string cleaned = withoutTimeZones(text);
    vocabulary().formatString = format;
    DateFields fields;
    // The views point into `cleaned`, which has to outlive the loop. A number's run is taken
    // before the next character is looked at; at the end of the text that is a zero character,
    // which a year accepts.
    for (std::string_view rest = cleaned; !rest.empty();) {
        if (isLetter(rest.front())) {
            fields.takeWord(takeRun(rest, isLetter));
        } else if (!isDigit(rest.front())) {
            rest.remove_prefix(1);
        } else if (const int number = numberOf(takeRun(rest, isDigit));
                   !fields.takeNumber(number, rest.empty() ? '\0' : rest.front())) {
            // A number without a place, such as a second year, ends the reading, but the fields
            // filled so far still make the date.
            break;
        }
    }
    return fields.date();
}

std::string QWDateFormatter::format(Date date, std::string_view format) {
    // Recorded even when the format then proves invalid.
    const std::string& pattern = vocabulary().formatString = format;
    if (!isValidFormat(pattern)) {
        return {};
    }
    return QWStringFormatter<Date>(pattern, VALID_PATTERN_CHARS, extractTokenDate).formatValue(date);
}

std::string QWDateFormatter::format(std::string_view text, std::string_view format) {
    const std::string pattern(format);  // it may view formatString(), which parsing replaces
    // Parsing records the default format. The call below records the pattern again, so after text
    // that is no date `formatString` gives the default.
    const std::optional<Date> date = parseDateString(text);
    return date ? QWDateFormatter::format(*date, pattern) : "";
}

std::string QWDateFormatter::extractTokenDate(Date date, const TokenRun& run) {
    const platform::LocalTime time = platform::toLocalTime(date);
    const std::size_t width = run.end - run.begin;
    // Pads with zeros up to the run's width but never cuts: minute 5 gives "5" for N and "05" for
    // NN, and minute 12 gives "12" for both.
    const auto padded = [width](long long number) { return fmt::format("{:0{}}", number, width); };
    // The width picks the form: March is 3, 03, Mar or March for one, two, three or more letters.
    // `first` is the number that index 0 is written as.
    const auto named = [&](int index, int first, const auto& shortNames, const auto& longNames) {
        return width < 3 ? padded(index + first) : (width == 3 ? shortNames : longNames).at(index);
    };
    const std::string year = std::to_string(time.year);
    switch (run.token) {
        case 'Y':
            // One or two letters drop the first two digits, 2005 to "05"; three or four give the
            // year whole, and more pad it.
            return width > 4 ? padded(time.year) : year.substr(width < 3 ? std::min<std::size_t>(2, year.size()) : 0);
        case 'M': return named(time.month - 1, 1, monthNamesShort(), monthNamesLong());
        case 'D': return padded(time.day);
        case 'E': return named(time.weekday, 0, dayNamesShort(), dayNamesLong());
        case 'A': return timeOfDay().at(time.hour / 12);
        // Midnight is written as 24: (0 + 23) % 24 + 1. Hour 13 stays 13.
        case 'H': return padded((time.hour + 23) % 24 + 1);
        case 'J': return padded(time.hour);
        case 'K': return padded(time.hour % 12);
        // Hours 0 and 12 both give 12, and 13 gives 1.
        case 'L': return padded((time.hour + 11) % 12 + 1);
        case 'N': return padded(time.minute);
        case 'S': return padded(time.second);
        // Rounding down instead of toward zero keeps the remainder positive before the clock's
        // epoch: 250 ms before it gives 750.
        case 'Q': return padded((date - std::chrono::floor<std::chrono::seconds>(date)).count());
        default: return {};
    }
}

const QWDateFormatter::DayNames& QWDateFormatter::dayNamesLong() {
    return vocabulary().daysLong;
}

const QWDateFormatter::DayNames& QWDateFormatter::dayNamesShort() {
    return vocabulary().daysShort;
}

const QWDateFormatter::MonthNames& QWDateFormatter::monthNamesLong() {
    return vocabulary().monthsLong;
}

const QWDateFormatter::MonthNames& QWDateFormatter::monthNamesShort() {
    return vocabulary().monthsShort;
}

const QWDateFormatter::TimeOfDay& QWDateFormatter::timeOfDay() {
    return vocabulary().timeOfDay;
}

void QWDateFormatter::setDayNamesLong(DayNames names) {
    vocabulary().daysLong = std::move(names);
}

void QWDateFormatter::setDayNamesShort(DayNames names) {
    vocabulary().daysShort = std::move(names);
}

// Also changes the months that the parser knows. The short names serve writing alone.
void QWDateFormatter::setMonthNamesLong(MonthNames names) {
    vocabulary().monthsLong = std::move(names);
}

void QWDateFormatter::setMonthNamesShort(MonthNames names) {
    vocabulary().monthsShort = std::move(names);
}

void QWDateFormatter::setTimeOfDay(std::optional<TimeOfDay> words) {
    vocabulary().timeOfDay = std::move(words).value_or(Vocabulary().timeOfDay);
}

// `takeWord` relies on this order: months at 0 to 11, then the two times of day at 12 and 13. The
// list is built on each call, so it follows the setters.
std::vector<std::string> QWDateFormatter::defaultStringKey() {
    std::vector<std::string> words(monthNamesLong().begin(), monthNamesLong().end());
    words.insert(words.end(), timeOfDay().begin(), timeOfDay().end());
    return words;
}

const std::string& QWDateFormatter::formatString() {
    return vocabulary().formatString;
}

}  // namespace qm
