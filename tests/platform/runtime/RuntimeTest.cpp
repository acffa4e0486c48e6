#include <fmt/core.h>
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "platform/runtime/Application.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/NamedStore.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Trace.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/TestRun.h"
#include "support/Unreadable.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class Runtime : public testing::Test {
protected:
    auto note(std::string word) {
        return [this, word] { log.push_back(word); };
    }

    test::TestRun run;
    Object owner;
    std::vector<std::string> log;
};

TEST_F(Runtime, TimersFireOnTheirFrameInTheOrderDue) {
    owner.after(0.1s, note("late"));
    owner.after(0.095s, note("early"));
    owner.afterFrames(7, note("frames"));
    run.frames(5);
    EXPECT_TRUE(log.empty());
    run.frames(1);
    EXPECT_THAT(log, ElementsAre("early", "late"));
    run.frames(1);
    EXPECT_EQ(log.back(), "frames");
}

TEST_F(Runtime, ARepeatingTimerDoesNotDrift) {
    Handle timer = owner.every(0.11s, note("tick"));
    run.wait(11s);
    timer.cancel();
    run.wait(1s);
    EXPECT_EQ(log.size(), 100);
}

TEST_F(Runtime, AssigningOverAHandleCancelsItsTask) {
    Handle step = owner.after(1s, note("first"));
    step = owner.after(2s, note("second"));
    run.wait(3s);
    EXPECT_THAT(log, ElementsAre("second"));
    EXPECT_FALSE(step.isActive());
}

TEST_F(Runtime, NothingDeferredOutlivesItsOwner) {
    EventDispatcher source;
    Worker worker;
    auto destroyed = make<Object>();
    for (Object* each : {&owner, destroyed.get()}) {
        each->after(0s, note("timer"));
        each->everyFrame([this](Seconds) { log.emplace_back("frame"); });
        each->listen(source, "ping", note("listener"));
        worker.run(
            *each, [] {}, note("work"));
    }
    const auto guarded = owner.guard(note("guarded"));

    owner.dispose();
    destroyed.reset();
    source.dispatch("ping");
    guarded();
    run.frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Runtime, AHandlerMayRemoveAnythingDuringADispatch) {
    auto source = make<EventDispatcher>();
    auto self = make<Object>();
    Handle second;
    self->listen(*source, "ping", [&, raw = self.get()] {
        second.cancel();
        owner.listen(*source, "ping", note("added"));
        self.reset();
        source.reset();
        log.push_back(raw->toString());
    });
    second = owner.listen(*source, "ping", note("removed"));
    owner.listen(*source, "ping", [&](Event& event) { log.push_back(*event.data<std::string>()); });

    source->dispatch("ping", std::string("data"));
    EXPECT_THAT(log, ElementsAre("[object Object]", "data"));
}

TEST_F(Runtime, AnEscapedExceptionIsReportedAndTheFrameGoesOn) {
    owner.after(0s, [] { throw std::runtime_error("oops"); });
    owner.after(0s, note("next"));
    run.frames(1);
    EXPECT_EQ(run.count("@error oops"), 1);
    EXPECT_THAT(log, ElementsAre("next"));
}

TEST_F(Runtime, TheExitCanBeHeldBack) {
    owner.listenOnce(application(), Application::EXITING, [](Event& event) { event.preventDefault(); });
    for (const bool exited : {false, true}) {
        run.device().send(input::Signal::exitRequested);
        run.frames(1);
        EXPECT_EQ(application().hasExited(), exited);
    }
}

struct Service : Object, Singleton<Service> {
    Service() : Singleton("Use inst.") {}
    int value = 0;
};

TEST_F(Runtime, ASingletonBelongsToItsRunAndRefusesASecond) {
    EXPECT_THAT([] { Service(); }, ThrowsMessage<std::logic_error>("Use inst."));
    Service::inst().value = 1;
    EXPECT_THROW(Service(), std::logic_error);
    trace(&Service::inst(), "TAG:", 768.0, true, std::optional<int>());
    EXPECT_EQ(run.lines().back(), "[object Service] TAG: 768 true null");
    run.restart();
    EXPECT_EQ(Service::inst().value, 0);
}

TEST_F(Runtime, WritesLandInOrderAndReadsSeeThem) {
    const auto file = run.documents() / "new/folder/file";
    Files::inst().writeAsync(file, "one");
    Files::inst().writeAsync(file, "two");
    EXPECT_EQ(Files::inst().read(file), "two");
    EXPECT_FALSE(Files::inst().write(file, "three"));
    EXPECT_EQ(Files::inst().read(file), "three");
    Files::inst().writeAsync(file, "last");
    run.restart();
    EXPECT_EQ(readFile(file), "last");
    EXPECT_EQ(listFolder(file.parent_path()).size(), 1);
}

TEST_F(Runtime, AFailedWriteKeepsTheOldFile) {
    const auto file = run.documents() / "file";
    test::putFile(file, "old");
    std::filesystem::create_directory(run.documents() / ".file.tmp");
    std::error_code result;
    Files::inst().writeAsync(file, "new", [&](std::error_code error) { result = error; });
    run.frames(1);
    EXPECT_TRUE(result);
    EXPECT_EQ(Files::inst().read(file), "old");
}

TEST_F(Runtime, AFileWithALongNameIsWrittenThroughATemporaryNameWithinTheLimit) {
    // The last one is cut short within a character when its temporary name is made.
    for (const std::string& name : {std::string(250, 'a'), std::string(251, 'b'), std::string(255, 'c'),
                                    std::string(232, 'd') + "\u00e9" + std::string(21, 'd')}) {
        SCOPED_TRACE(name.size());
        const auto file = run.documents() / name;
        EXPECT_FALSE(replaceFile(file, "new"));
        EXPECT_EQ(readFile(file), "new");
        EXPECT_LE(temporaryFileOf(file).filename().native().size(), 255);
        EXPECT_NE(temporaryFileOf(file), temporaryFileOf(run.documents() / (name.substr(0, name.size() - 1) + "z")));
    }
    EXPECT_EQ(listFolder(run.documents()).size(), 4);
}

TEST_F(Runtime, AFileWrittenPieceByPieceIsTheOldOneUntilCommitted) {
    const auto file = run.documents() / "file";
    const auto unfinished = [&] { return std::ranges::count_if(listFolder(run.documents()), isUnfinishedWrite); };
    test::putFile(file, "old");
    {
        FileWriter abandoned(file);
        EXPECT_FALSE(abandoned.write("never"));
    }
    EXPECT_EQ(unfinished(), 0);
    FileWriter writer(file);
    EXPECT_FALSE(writer.write("?ew "));
    EXPECT_FALSE(writer.write("file"));
    EXPECT_FALSE(writer.writeAt(0, "n"));
    EXPECT_EQ(readFile(file), "old");
    EXPECT_FALSE(writer.commit());
    EXPECT_EQ(readFile(file), "new file");
    EXPECT_TRUE(writer.write("more"));
    EXPECT_EQ(unfinished(), 0);
}

TEST_F(Runtime, WritesFollowALinkAndARemovalTakesOnlyTheLink) {
    namespace fs = std::filesystem;
    const test::TempFolder outside;
    test::putFile(outside / "kept", "mine");
    test::putFile(outside / "file.json", "old");
    const fs::path documents = run.documents();
    fs::create_directory_symlink(outside.path(), documents / "out");
    fs::create_symlink(outside / "file.json", documents / "linked.json");
    fs::create_directories(documents / "tree");
    fs::create_directory_symlink(outside.path(), documents / "tree/out");

    EXPECT_FALSE(Files::inst().write(documents / "out/new", "x"));
    Files::inst().writeAsync(documents / "linked.json", "new");
    EXPECT_EQ(Files::inst().read(documents / "linked.json"), "new");
    Files::inst().flush();
    EXPECT_TRUE(fs::is_symlink(documents / "linked.json"));
    EXPECT_EQ(readFile(outside / "file.json"), "new");

    EXPECT_FALSE(Files::inst().remove(documents / "out/"));
    EXPECT_FALSE(Files::inst().remove(documents / "tree/"));
    EXPECT_FALSE(Files::inst().remove(documents / "linked.json"));
    EXPECT_EQ(test::contentsOf(outside.path()),
              (test::FolderContents{{"file.json", "new"}, {"kept", "mine"}, {"new", "x"}}));
    for (const char* link : {"out", "tree", "linked.json"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(documents / link))) << link;
    }
}

TEST_F(Runtime, OnlyTheNewestCopiesAreKeptAside) {
    namespace fs = std::filesystem;
    const fs::path folder = run.documents() / "data";
    const fs::path file = folder / "scores.json";
    const test::TempFolder outside;
    test::putFile(outside / "linked", "mine");
    const auto aside = [&](int number) { return folder / fmt::format("scores.unreadable-{}.json", number); };
    test::putFile(aside(7), "seventh");
    test::putFile(folder / "scores.unreadable-x.json", "not one of them");
    for (int number = 8; number <= 12; ++number) {
        test::putFile(file, std::to_string(number));
        EXPECT_EQ(Files::inst().moveAside(file), aside(number));
    }
    fs::create_symlink(outside / "linked", file);
    EXPECT_EQ(Files::inst().moveAside(file), aside(13));

    EXPECT_TRUE(fs::is_symlink(aside(13)));
    EXPECT_EQ(readFile(outside / "linked"), "mine");
    EXPECT_EQ(readFile(aside(9)), "9");
    EXPECT_FALSE(isThere(aside(8)));
    EXPECT_FALSE(isThere(aside(7)));
    EXPECT_EQ(listFolder(folder).size(), Files::KEPT_ASIDE + 1);
}

TEST_F(Runtime, ANamedStoreSurvivesARestartAndDamage) {
    test::putFile(run.documents() / "stores/prefs.json", "[1,");
    EXPECT_TRUE(NamedStore("prefs").get("a").is_null());
    NamedStore("prefs").set("a", 1);
    NamedStore("prefs").set("b", "x");
    EXPECT_EQ(run.count("DAMAGED STORE"), 1);
    run.restart();
    EXPECT_EQ(NamedStore("prefs").get("a"), 1);
    EXPECT_EQ(NamedStore("prefs").get("b"), "x");
}

TEST_F(Runtime, AStoreClearsWhatAKillLeftOfAWriteOfItOnFirstUse) {
    const std::filesystem::path folder = NamedStore::folder();
    test::putFile(folder / ".prefs.json.tmp", "{\"a\":");
    test::putFile(folder / ".mine.json.tmp", "mine");
    std::filesystem::create_directories(folder / ".other.json.tmp");
    EXPECT_TRUE(NamedStore("prefs").get("a").is_null());
    EXPECT_TRUE(NamedStore("other").get("a").is_null());
    EXPECT_FALSE(std::filesystem::exists(folder / ".prefs.json.tmp"));
    EXPECT_EQ(readFile(folder / ".mine.json.tmp"), "mine");
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".other.json.tmp")) << "a folder is never the app's leftover";
}

TEST_F(Runtime, AStoreThatCannotBeReachedIsNotReadable) {
    const std::filesystem::path folder = NamedStore::folder();
    NamedStore("prefs").set("a", 1);
    Files::inst().flush();
    EXPECT_TRUE(NamedStore("prefs").isReadable());
    EXPECT_TRUE(NamedStore("absent").isReadable());
    {
        const test::Unreadable unsearchable(folder);
        EXPECT_FALSE(NamedStore("prefs").isReadable());
        EXPECT_FALSE(NamedStore("absent").isReadable()) << "a store that cannot be looked for was taken for none";
    }
    std::filesystem::remove_all(folder);
    test::putFile(folder, "");
    EXPECT_FALSE(NamedStore("prefs").isReadable()) << "a file stands where the stores go";
}

TEST(Settings, AMalformedFileNamesItselfAndTheKey) {
    const test::TempFolder folder;
    const std::pair<const char*, const char*> cases[] = {{R"({"url": 5})", "\"url\""},
                                                         {R"({"uri": "x"})", "\"uri\""},
                                                         {R"({"url": secret})", "\"url\""},
                                                         {"[]", "object"}};
    for (const auto& [text, named] : cases) {
        test::putFile(folder / "s.json", text);
        EXPECT_THAT(
            [&] {
                Settings({{"url", ""}}).overlay(folder / "s.json");
            },
            ThrowsMessage<std::runtime_error>(
                testing::AllOf(HasSubstr("s.json"), HasSubstr(named), testing::Not(HasSubstr("secret")))));
    }
}

TEST(Json, RefusesEndlessNestingButNotGreatLength) {
    EXPECT_TRUE(parseJson(std::string(100'000, '[') + std::string(100'000, ']')).is_discarded());
    // In quadratic time, this would take minutes.
    EXPECT_EQ(parseJson("[" + replaceAll(std::string(500'000, 'x'), "x", "{},") + "{}]").size(), 500'001);
}

TEST(Text, HandlesLatin1AndMalformedUtf8) {
    EXPECT_EQ(upperCase("Zoë’s ÷ ß [a]"), "ZOË’S ÷ ß [A]");
    EXPECT_EQ(lowerCase("ÉCOLE × @"), "école × @");
    EXPECT_EQ(decodeUtf8("a’\xE2\x80"), U"a’\uFFFD\uFFFD");
}

}  // namespace
}  // namespace platform
