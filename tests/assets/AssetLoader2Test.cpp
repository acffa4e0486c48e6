/*
 * Checks the jobs that fill the episodes folder, either by copying a shipped folder or by
 * downloading and unpacking a zip. Every test starts from two installed files, runs its jobs
 * through start(), and collects how they ended with events(). Comparing the whole folder
 * afterwards shows both what was added and that nothing else was changed or left behind.
 */
#include "assets/AssetLoader2.h"

#include <gmock/gmock.h>

#include "core/QMGlobals.h"
#include "support/FolderContents.h"
#include "support/TestRun.h"
#include "support/WebServer.h"
#include "support/ZipBuilder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::MatchesRegex;

class AssetLoader2Test : public testing::Test {
protected:
    AssetLoader2Test() {
        test::putFile(_root / "config.xml", "saved");
        test::putFile(_root / "data/scores.json", "{}");
        // Tests add what they expect to this snapshot before they compare it with the folder.
        _installed = test::contentsOf(_root);
    }

    Ref<AssetLoader2> start(Ref<AssetLoader2> job) {
        // Listening starts before load(), so that an ending reached during that call is not
        // missed.
        for (const std::string_view type : {Event::COMPLETE, AssetLoader2::IO_ERROR}) {
            _listener.listen(*job, type, [this](Event& event) { _events.push_back(event.type()); });
        }
        EXPECT_EQ(job->progress(), 0);
        job->load();
        return job;
    }

    /// Runs until that many jobs have ended, and a little longer, in case one has more to say.
    std::vector<std::string> events(std::size_t count = 1) {
        _run.until([&] { return _events.size() >= count; });
        _run.frames(3);
        // Emptying the list makes the next call wait for new endings only.
        return std::exchange(_events, {});
    }

    // Members are initialised in the order of declaration, so the run exists before _root asks for
    // the folder.
    test::TestRun _run;
    fs::path _root = QMGlobals::EPISODES_DIR();
    test::FolderContents _installed;
    Object _listener;
    std::vector<std::string> _events;
};

TEST_F(AssetLoader2Test, CopiesAFolderOverWhatIsThere) {
    const test::TempFolder shipped;
    test::putFile(shipped / "swf", "skipped");
    // The entry "swf" is passed over, which leaves nothing to copy. The job still completes, and
    // its progress is 1 as soon as load() returns.
    EXPECT_EQ(start(make<AssetLoader2>(shipped.path(), _root / "global"))->progress(), 1);
    EXPECT_THAT(events(), ElementsAre("complete"));

    test::putFile(shipped / "x1/a.png", "new");
    test::putFile(_root / "global/x1/a.png", "old");
    // Empty folders are not copied, so this one is missing from the expected contents.
    fs::create_directory(shipped / "empty");
    const auto job = start(make<AssetLoader2>(shipped.path(), _root / "global"));
    EXPECT_THAT(events(), ElementsAre("complete"));
    EXPECT_EQ(test::contentsOf(_root / "global"), (test::FolderContents{{"x1", "/"}, {"x1/a.png", "new"}}));

    // A link to nowhere cannot be read, and one such entry fails the job.
    fs::create_symlink("nowhere", shipped / "unreadable");
    const auto failing = start(make<AssetLoader2>(shipped.path(), _root / "global"));
    EXPECT_THAT(events(), ElementsAre("ioError"));
}

TEST_F(AssetLoader2Test, TriesADownloadFourTimes) {
    const test::WebServer server;
    const auto failing = start(downloadJob(server.url("/absent.zip?key=1")));
    EXPECT_THAT(events(), ElementsAre("ioError"));
    // The added t joins an existing query with "&"; an address without a query gets it after "?".
    EXPECT_EQ(server.requestCount("/absent.zip?key=1&t="), 4);
    EXPECT_EQ(test::contentsOf(_root), _installed);

    // The pack appears after the third error, before the job has heard of it.
    const auto job = start(downloadJob(server.url("/episodes.zip")));
    // The count runs over the whole test: four errors from the first job and two from this one.
    _run.until([&] { return _run.count("DOWNLOAD ERROR:") == 4 + 2; });
    // Watches the server without running the job. Were the run to go on here, the job could make
    // its fourth and last try before the pack is published.
    while (server.requestCount("/episodes.zip") < 3) {
    }
    server.publish("episodes.zip", test::zipOf({{"episodes/data.xml", "new"}}));
    EXPECT_THAT(events(), ElementsAre("complete"));
    EXPECT_EQ(job->progress(), 1);
    EXPECT_THAT(server.requests().back(), MatchesRegex(R"(/episodes\.zip\?t=[0-9]{13})"));
    EXPECT_EQ(server.requestCount("/episodes.zip"), 4);
    // The unpacked file is expected but not episodes.zip, so the archive must be gone by the end.
    _installed.insert({{"episodes", "/"}, {"episodes/data.xml", "new"}});
    EXPECT_EQ(test::contentsOf(_root), _installed);
}

TEST_F(AssetLoader2Test, NoAddressMakesADownloadReplaceAnotherFile) {
    const test::WebServer server;
    ContentJobs jobs;
    // Saved under the last part of its address, the first download would hit a file, the second a
    // folder, and the last two each other while both are running. Each pack holds one file named
    // by the first letter of its path, so a mix-up would show.
    for (const std::string path : {"a/config.xml", "b/data", "c/same.zip", "d/same.zip"}) {
        server.publish(path, test::zipOf({{path.substr(0, 1), path}}));
        _installed[path.substr(0, 1)] = path;
        jobs.push_back(start(downloadJob(server.url("/" + path))));
    }
    EXPECT_THAT(events(jobs.size()), testing::Each("complete"));
    EXPECT_EQ(test::contentsOf(_root), _installed);
}

TEST_F(AssetLoader2Test, ADownloadThatHasVanishedOrIsHostileFails) {
    const test::WebServer server;
    server.publish("global.zip", test::zipOf({{"global/a.png", "new"}}));
    const auto vanished = start(downloadJob(server.url("/global.zip")));
    // The archive is in the folder from the start of the download, so it can be removed before the
    // job gets to unpack it.
    EXPECT_TRUE(fs::remove(_root / "global.zip"));
    EXPECT_THAT(events(), ElementsAre("ioError"));

    // A pack that would overwrite an installed file is refused as a whole: global/a.png, listed
    // before the offending entry, must not remain either.
    for (const auto* name : {"config.xml", "data/scores.json"}) {
        server.publish("global.zip", test::zipOf({{"global/a.png", "new"}, {name, "hostile"}}));
        const auto job = start(downloadJob(server.url("/global.zip")));
        EXPECT_THAT(events(), ElementsAre("ioError")) << name;
    }
    EXPECT_EQ(test::contentsOf(_root), _installed);
}

TEST_F(AssetLoader2Test, StoppingDeletesThePartialDownloadAndSilencesTheJob) {
    // At this rate a million bytes take about ten seconds, which leaves time to stop in the
    // middle.
    const test::WebServer server("limit_rate 100k;");
    server.publish("global.zip", std::string(1'000'000, 'x'));
    const auto job = start(downloadJob(server.url("/global.zip")));
    ASSERT_TRUE(_run.until([&] { return job->progress() > 0; }));
    EXPECT_LT(job->progress(), 1);

    job->stop();

    // A count of 0 waits for no ending but still runs a few frames, in which a late event would
    // show up.
    EXPECT_THAT(events(0), ElementsAre());
    EXPECT_EQ(test::contentsOf(_root), _installed);
}

}  // namespace
}  // namespace qm
