#include "platform/net/Pack.h"

#include <gtest/gtest.h>

#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/ZipBuilder.h"

namespace platform {
namespace {

using test::zipOf;

class PackTest : public testing::Test {
protected:
    PackTest() {
        test::putFile(_root / "config.xml", "saved");
        test::putFile(_root / "data/scores.json", "{}");
        test::putFile(_root / "global/old.png", "old");
        test::putFile(_root / "global/kept.png", "kept");
    }

    void unpackBytes(const std::string& archive, const std::stop_token& stop = {}) const {
        test::putFile(_archives / "pack.zip", archive);
        unpack({_archives / "pack.zip"}, _root, {.reservedNames = {"config.xml", "data"}, .freeBytes = 100'000}, stop);
    }

    test::TempFolder _archives;
    test::TempFolder _documents;
    std::filesystem::path _root = _documents / "root";
};

TEST_F(PackTest, ReplacesAndAddsFilesAndKeepsTheRest) {
    test::FolderContents expected = test::contentsOf(_root);
    expected["global/old.png"] = "new";
    expected.insert({{"global/data", "/"}, {"global/data/config.xml", "nested"}, {"global/..empty", ""}});
    test::putFile(_root / ".staged/0", "left by a kill");

    unpackBytes(zipOf({{"global/", "", S_IFDIR},
                       {"global/old.png", "new"},
                       {"./global/data/config.xml", "nested"},
                       {"global/..empty", ""}}));

    EXPECT_EQ(test::contentsOf(_root), expected);
}

TEST_F(PackTest, OneBadEntryRefusesTheWholePack) {
    const test::ZipEntry badEntries[] = {
        {_documents / "absolute", "x"},
        {"../outside", "x"},
        {"global/../../outside", "x"},
        {"global\\..\\..\\outside", "x"},
        {"config.xml", "x"},
        {"./CONFIG.XML", "x"},
        {"data/scores.json", "x"},
        {".//data/new.json", "x"},
        {".staged/0", "x"},
        {"global/link", "/etc/passwd", S_IFLNK | 0777},
        {.name = "global/damaged", .content = "x", .badChecksum = true},
        {.name = "global/huge", .content = "x", .claimedSize = 100'001},
        {.name = "global/liar", .content = std::string(5000, 'x'), .claimedSize = 10},
        {"global/kept.png/under-a-file", "x"},
        {"global", "a file over a folder"},
        {".", "x"},
    };
    const test::FolderContents before = test::contentsOf(_documents.path());
    for (const test::ZipEntry& bad : badEntries) {
        SCOPED_TRACE(bad.name);
        EXPECT_THROW(unpackBytes(zipOf({{"global/old.png", "new"}, {"global/x2/added.png", "new"}, bad})),
                     std::runtime_error);
        EXPECT_EQ(test::contentsOf(_documents.path()), before);
    }
}

TEST_F(PackTest, LinksOnTheDiskAreFollowedAndAStagingFolderThatIsALinkOrAFileIsRemoved) {
    namespace fs = std::filesystem;
    constexpr char JOURNAL[] = "forward\0nconfig.xml\0end\0";
    const std::string journal(JOURNAL, sizeof JOURNAL - 1);
    const test::TempFolder outside;
    test::putFile(outside / "kept", "mine");
    test::putFile(outside / "linked.png", "old");
    test::putFile(outside / "staged/journal", journal);
    test::putFile(outside / "staged/0", "not from a pack");
    fs::create_directory_symlink(outside.path(), _root / "linked");
    fs::create_symlink(outside / "linked.png", _root / "global/linked.png");
    fs::create_directory_symlink(outside / "staged", _root / ".staged");

    unpackBytes(zipOf({{"linked/new", "x"}, {"global/linked.png", "new"}}));

    EXPECT_EQ(test::contentsOf(outside.path()), (test::FolderContents{{"kept", "mine"},
                                                                      {"linked.png", "new"},
                                                                      {"new", "x"},
                                                                      {"staged", test::FOLDER},
                                                                      {"staged/0", "not from a pack"},
                                                                      {"staged/journal", journal}}));
    EXPECT_TRUE(fs::is_symlink(_root / "global/linked.png"));
    EXPECT_EQ(readFile(_root / "config.xml"), "saved");
    EXPECT_FALSE(fs::exists(fs::symlink_status(_root / ".staged")));

    test::putFile(_root / ".staged", journal);
    unpackBytes(zipOf({{"global/old.png", "newer"}}));
    EXPECT_EQ(readFile(_root / "global/old.png"), "newer");
    EXPECT_FALSE(fs::exists(fs::symlink_status(_root / ".staged")));
}

TEST_F(PackTest, WhatIsNoWholePackChangesNothing) {
    const std::string good = zipOf({{"global/old.png", "new"}});
    const std::string tooBig = zipOf({{"global/a", std::string(60'000, 'a')}, {"global/b", std::string(60'000, 'b')}});
    const std::string archives[] = {"", "<html/>", zipOf({}), good.substr(0, good.size() / 2), tooBig};
    const test::FolderContents before = test::contentsOf(_root);
    for (const std::string& archive : archives) {
        EXPECT_THROW(unpackBytes(archive), std::runtime_error);
    }
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(unpackBytes(good, stopped.get_token()), std::runtime_error);
    EXPECT_EQ(test::contentsOf(_root), before);
}

}  // namespace
}  // namespace platform
