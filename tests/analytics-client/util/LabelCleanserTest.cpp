/*
 * Checks the cleaning of label keys and values, and the helpers that write JSON and read cookies.
 * Cleaning depends on the key and silently corrects what it can, but with VantraDebug enabled a
 * needed correction is refused with an error.
 */
#include "analytics-client/util/LabelCleanser.h"

#include <nlohmann/json.hpp>

#include "analytics-client/ClientFixture.h"
#include "analytics-client/util/VantraDebug.h"

namespace vantra {
namespace {

TEST(LabelCleanserTest, CleansEachValueByTheRuleOfItsKey) {
    const struct {
        const char* key;
        const char* value;
        // No value differs from an empty one: "?!" is cleaned down to an empty text, while an
        // empty ns_st_ws yields no value.
        OptionalText clean;
    } cases[] = {
        {"event_master_brand", " _Big  Café--2! ", "big_caf_2"},
        {"event_master_brand", " \t", std::nullopt},
        {"app_name", "krtv_quagmarsh", "krtv-quagmarsh"},
        {"qrb_site", "Two   Words", "two-words"},
        {"ns_st_mp", "?!", ""},
        {"ns_st_ws", "", std::nullopt},
        {"anything", " Keeps  Case|and|blanks\n", "Keeps  Case!and!blanks"},
        {"anything", " ", std::nullopt},
        {"qrb_hid", " As|Is ", " As|Is "},
        {"name", "krtv.zv_quag_marsh.playalong.page", "krtv.zv_quag_marsh.playalong.page"},
        {"name", " MY  HOME ", "my_home.page"},
        {"name", "homepage", "homepage.page"},
        {"name", ".a...b.", ".a.b..page"},
        {"name", "!!", ".page"},
        {"name", " ", "no.name.page"},
        {"qrb_st_live_ts", "12.5", "13"},
        {"qrb_st_live_ts", " -12.5 ", "-12"},
        {"qrb_st_live_ts", "-0.2", "0"},
        {"qrb_st_live_ts", "+1.7e12", "1700000000000"},
        {"qrb_st_live_ts", "", "0"},
        {"qrb_st_live_ts", "12 monkeys", "NaN"},
    };
    const test::TestRun run;
    const LabelCleanser cleanser;
    for (const auto& [key, value, clean] : cases) {
        EXPECT_EQ(cleanser.cleanLabelValue(key, value), clean) << key << ": '" << value << "'";
    }
    EXPECT_EQ(cleanser.cleanLabelKey(" App  Name "), "app_name");
}

TEST(LabelCleanserTest, RefusesWhatItWouldChangeWhileTheLibrarySwitchIsOn) {
    const test::TestRun run;
    const LabelCleanser cleanser;
    VantraDebug::enable();

    EXPECT_EQ(cleanser.cleanCountername("home.page"), "home.page");
    EXPECT_EQ(refusalOf([&] { cleanser.cleanLabelKey("A b"); }),
              "VANTRA: Label had to be cleaned from: A b to a_b error only thrown in debug mode");
    // The default name needs no cleaning, but it is taken to mean that no name was given.
    EXPECT_EQ(refusalOf([&] { cleanser.cleanCountername("no.name.page"); }),
              "VANTRA: Countername should not be null, default countername set");
}

TEST(HelperTest, WritesSortedJsonAndEscapesItsTexts) {
    // Quotes, separators, a backslash and control characters would break the JSON if any went out
    // unescaped.
    const std::string awkward = "say \"hi\",\"x\":\\\n\x01";
    const nlohmann::json value{{"b", 3.0}, {"A", true}, {"a", {1, "t", false, nullptr, {{"k", 2}}}}, {"none", nullptr}};

    // Arrays keep their texts and objects and lose numbers, booleans and nulls. Objects keep
    // numbers and booleans but lose nulls, and "A" sorts before "a".
    EXPECT_EQ(Helper::dictionaryToJSON(value), R"({"A":true,"a":["t",{"k":2}],"b":3})");
    EXPECT_EQ(Helper::dictionaryToJSON(nullptr) + Helper::arrayToJSON({1, 2}), "{}[]");
    const nlohmann::json tricky{{awkward, awkward}};
    // Parsing the text back leaves the exact form of the escapes open.
    EXPECT_EQ(nlohmann::json::parse(Helper::dictionaryToJSON(tricky)), tricky);
}

TEST(HelperTest, ReadsCookiePiecesThatHaveAName) {
    // A piece is split at its first "=", so b keeps "x=y". Pieces without a name or without "="
    // are dropped, and the later a wins.
    EXPECT_EQ(Helper::cleanCookieVarirables("a=1; b = x=y ;c;=d;a=2"), (Dictionary{{"a", "2"}, {"b", "x=y"}}));
}

}  // namespace
}  // namespace vantra
