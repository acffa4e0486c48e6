#include <fmt/format.h>
#include <gmock/gmock.h>

#include <sstream>

#include "support/RunCommand.h"
#include "support/TempFolder.h"
#include "support/TestRun.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ProgrammeBakeTest : public testing::Test {
protected:
    /// Over the first sample episode's questions and contestants.
    test::CommandResult perform(std::string_view cues, std::string_view events) {
        std::filesystem::copy_file(test::builtApplicationFolder() / "assets/episodes/ep56/data.xml",
                                   folder / "data.xml", std::filesystem::copy_options::skip_existing);
        test::putFile(folder / "events.xml", fmt::format("<events>{}</events>", events));
        test::putFile(folder / "script.xml", fmt::format("<programme>{}</programme>", cues));
        return test::runCommand({test::builtProgram("quagmarsh-bake"), "programme", folder / "script.xml",
                                 folder.path(), folder / "out.wav"});
    }

    static std::string event(std::string_view type, int number, int begin, int end) {
        return fmt::format(R"(<event id="{0}{1}" type="{0}" begin="0:0:{2}" end="0:0:{3}"/>)", type, number, begin,
                           end);
    }

    test::TempFolder folder;
};

TEST_F(ProgrammeBakeTest, TheHostTellsWhatHappenedInStepWithTheEvents) {
    const auto result =
        perform(R"(
        <cue on="questionpoints"><say>{answer}: {scorers}</say><otherwise>{answer}: nobody</otherwise></cue>
        <cue on="questionpointtotal"><say>{leader} leads</say><otherwise>{tied} tie</otherwise></cue>
        <cue on="gamesingleplayanswer" at="0.5"><say>{victor} won</say><otherwise>{winners}, not {contestant}</otherwise></cue>
        <cue on="yearsphereresultplayer"><say>{total}</say></cue>)",
                "<timeOffset>-119</timeOffset>" + event("questionpoints", 1, 1, 3) + event("questionpoints", 10, 3, 6) +
                    event("questionpointtotal", 5, 6, 9) + event("gamesingleplayanswer", 4, 9, 12) +
                    event("yearsphereresultplayer", 3, 12, 15));
    ASSERT_EQ(result.status, 0) << result.errors;

    std::vector<std::string> lines;
    std::istringstream transcript(result.output);
    double lastEnd = 0;
    std::string text;
    for (double from = 0, to = 0; std::getline(transcript >> from >> to, text); lastEnd = to) {
        EXPECT_GE(from, lastEnd) << text;
        lines.push_back(fmt::format("{}{}", from, text));
    }
    EXPECT_THAT(lines, ElementsAre("0 The Nile: Priya and Oscar", "2 false: nobody", "5 Oscar and Mabel tie",
                                   "8.5 Mabel, not Oscar", "11 minus 508"));
}

TEST_F(ProgrammeBakeTest, MistakeStopsTheBake) {
    const std::string events = event("multiplechoicemc", 1, 0, 1);
    for (const auto& [cues, message] : {
             std::pair{R"(<cue on="multiplechoicemc"><say>{question} {a} {b} {c}</say></cue>)", "too short to say"},
             {R"(<cue on="multiplechoicemc"><say>{riddle}</say></cue>)", "unknown fact \"riddle\""},
             {R"(<cue on="multiplechoicemc" tune="waltz"/>)", "no tune \"waltz\""},
         }) {
        const auto result = perform(cues, events);
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.errors, HasSubstr(message));
    }
}

}  // namespace
