/*
 * Runs the whole launcher on a scripted device and checks it from outside: through touches and
 * signals, the positions of what is on stage, and the lines it traces. A test calls `start` first,
 * which builds a new run and gives the shell two seconds to settle; the other helpers need that
 * run. Menu contents come from a JSON document that `load` writes into the run's own folder.
 */
#include "framework/LVMain.h"

#include <gmock/gmock.h>

#include "framework/LVShellApp.h"
#include "framework/LauncherHeader.h"
#include "framework/LauncherMenu.h"
#include "platform/runtime/Files.h"
#include "platform/scene/Png.h"
#include "support/TestRun.h"
#include "support/WebServer.h"

namespace lv {
namespace {

using namespace platform;

// The least that can be registered as a component: it has an id and a name and does nothing when
// run.
class Quiz : public IComponent {
public:
    Quiz(std::string id, std::string name) : _id(std::move(id)), _name(std::move(name)) {}

    std::string id() const override { return _id; }
    std::string name() const override { return _name; }
    void init() override {}
    void dispose() override {}
    void start() override {}
    void startAt(double) override {}
    void stop() override {}

private:
    std::string _id;
    std::string _name;
};

class LVMainTest : public testing::Test {
protected:
    void start(const DeviceFacts& facts = {}) {
        // Ends the old run before the settings of the new one are made, as a test may start
        // several in turn.
        run.reset();
        run.emplace(Settings(), drive::ScriptedDevice::Setup{.facts = facts});
        ComponentManager::instance().registerType<Quiz>("show.Quiz");
        NativeStage::inst().add<LVShellApp>();
        run->wait(2s);
    }

    static LVMain& launcher() { return *LVMain::current(); }
    static LauncherMenu& menu() { return *launcher().menu(); }
    static MenuItemRenderer& item(std::size_t index) { return *menu().list().items().at(index); }

    void load(std::string_view document) {
        const auto file = run->documents() / "components.json";
        // `replaceFile` gives a true value on failure. The ASSERT leaves only this helper, so the
        // calling test would go on.
        ASSERT_FALSE(replaceFile(file, document));
        ComponentManager::instance().loadComponents(file);
    }

    void touch(TouchPhase phase, Point point) {
        run->device().send(input::Touch{phase, point});
        // Lets the run take this touch and act on it before the next one is sent.
        run->frames(3);
    }

    void tap(Point point) {
        touch(TouchPhase::began, point);
        touch(TouchPhase::ended, point);
    }

    void doubleTap(const DisplayObject& object) {
        // Keeps an earlier tap from forming a pair with the first of these two.
        run->wait(1s);
        tap(object.stageBounds().center());
        tap(object.stageBounds().center());
    }

    // Empty until `start`.
    std::optional<test::TestRun> run;
};

TEST_F(LVMainTest, StartsListensAndConnects) {
    start();
    EXPECT_EQ(run->count("[Event] App-Launched: "), 1);
    EXPECT_FALSE(LVMain::statics().splash);
    EXPECT_EQ(launcher().header()->y(), 0);
    EXPECT_EQ(launcher().header()->text(), "Listening for Show");

    run->device().hear(56, 10s);
    // The mark's clock stands at 10 s, so 12 s of waiting carry it to 22, past the heartbeat of 20
    // in the line expected below.
    run->wait(12s);
    EXPECT_EQ(launcher().header()->text(), "Connected to Show");
    EXPECT_EQ(run->count("[Detail] WM Content found: 56"), 1);
    EXPECT_EQ(run->count("[Detail] WM Event ended id: sample-ID0001 type: sample-type0001  heartbeat: 20"), 1);
    EXPECT_EQ(run->count("@missing"), 0);

    // An error thrown in a delayed call is to be logged without stopping the run: the deactivation
    // sent after it must still take effect.
    launcher().after(0s, [] { throw std::runtime_error("boom"); });
    run->device().send(input::Signal::deactivate);
    run->frames(2);
    EXPECT_EQ(run->count("[Error] Error: Uncaught Error: boom"), 1);
    EXPECT_FALSE(Stage::inst().isStarted());
}

TEST_F(LVMainTest, FitsItselfToTheDevice) {
    // In the second case 2048 pixels at a content scale of 2 make a stage 1024 wide. In the last,
    // half of 961 is 480.5, and a whole 480 is expected.
    const struct {
        DeviceFacts facts;
        const char* needs;
        double stageWidth;
        bool lowMemory = false;
    } cases[] = {
        {{}, "1x scale: 1", 1024},
        {{.screen = {2048, 1536}, .contentScale = 2}, "2x scale: 1", 1024},
        {{.screen = {1280, 720}, .isPhone = true}, "1x scale: 1.6", 1280},
        {{.os = "iPod4,1", .screen = {961, 640}, .isPhone = true}, "1x scale: 1", 480, true},
    };
    for (const auto& each : cases) {
        start(each.facts);
        EXPECT_THAT(run->lines(), testing::Contains(std::string("[Detail] Background needs: ") + each.needs));
        EXPECT_EQ(Stage::inst().area().width, each.stageWidth);
        EXPECT_EQ(LVMain::statics().platform_low_hardware_memory, each.lowMemory);
        EXPECT_EQ(run->count("@missing"), 0);
    }
}

TEST_F(LVMainTest, TheHandleFoldsTheMenuWhichKeepsItsPlaceOnAResize) {
    start();
    const double handle = launcher().assets().texture("MenuBar-Handle").height();
    const double strip = launcher().assets().texture("MenuBar-Background-Strip").height();
    EXPECT_EQ(menu().y(), 768 - strip - handle);

    // Just right of the middle and 4 units below the menu's top edge, which is where the handle
    // is.
    tap({512 + 20, menu().y() + 4});
    run->device().send(input::Resize{{800, 600}});  // while it is still sliding
    run->wait(1s);
    // Folded, the menu leaves its handle and 4 more units above the new bottom edge at 600.
    EXPECT_EQ(menu().y(), 600 - handle - 4);
    EXPECT_EQ(launcher().header()->x(), 255);

    launcher().turnMenuOff();
    run->wait(1s);
    // Two units below the screen's edge, so nothing of the menu is left in view.
    EXPECT_EQ(menu().y(), 602);
}

TEST_F(LVMainTest, OnlyADoubleTapMakesAComponentAndOnlyOfARegisteredType) {
    start();
    load(R"({"components": [{"id": "q", "class": "show.Quiz", "name": "The Quiz", "in_menu": true}, {"id": "hidden"},
                            {"id": "x", "class": "lv.LVMain", "in_menu": true}, {"in_menu": true}, 7]})");
    // Three of the five entries ask for the menu: q, x and the object without an id. The two
    // warnings are for that object and the bare 7.
    ASSERT_EQ(menu().list().items().size(), 3U);
    EXPECT_EQ(run->count("[Warning] Component does not have an id specified!!"), 2);

    // Two taps half a second apart are too slow for a double tap: they select the item and run
    // nothing.
    for (int slowTap = 0; slowTap < 2; ++slowTap) {
        tap(item(0).stageBounds().center());
        run->wait(0.5s);
    }
    EXPECT_TRUE(item(0).isSelected());
    EXPECT_FALSE(ComponentManager::instance().getComponent("q", false));

    doubleTap(item(0));
    doubleTap(item(1));
    doubleTap(item(2));
    // q leaves two lines, the tap and the execution. The type of x is not registered and the third
    // item has no id, so each of them leaves only its tap.
    EXPECT_THAT(std::vector(run->lines().end() - 4, run->lines().end()),
                testing::ElementsAre("[Detail] Double tapped menu item: q",
                                     "[Detail] Executing component id: q with name: The Quiz",
                                     "[Detail] Double tapped menu item: x", "[Detail] Double tapped menu item: null"));
}

TEST_F(LVMainTest, ABadDocumentChangesNothingAndAGoodOneReplacesOnlyTheMenu) {
    start();
    load(R"({"components": [{"id": "q", "class": "show.Quiz", "in_menu": true}]})");
    // Text that is not JSON, and JSON of the wrong shape. Then come a missing path and a folder in
    // place of a file; the menu must outlive them all.
    for (const char* bad : {"", "{", "[]", R"({"components": 3})"}) {
        load(bad);
    }
    ComponentManager::instance().loadComponents(std::nullopt);
    ComponentManager::instance().loadComponents(run->documents());
    EXPECT_EQ(menu().list().items().size(), 1U);
    EXPECT_EQ(run->count("Failed to parse components JSON file: /"), 1);
    EXPECT_EQ(run->count("Requested components.json file not found: null"), 1);
    EXPECT_EQ(run->count("An error occurred trying to load components JSON"), 1);

    // An empty list is a valid document, so it clears the menu, yet q can still be had from the
    // manager.
    load(R"({"components": []})");
    EXPECT_TRUE(menu().list().items().empty());
    EXPECT_TRUE(ComponentManager::instance().getComponent("q"));
}

TEST_F(LVMainTest, ThumbnailsWidenTheirItemsAndALongRowScrollsToItsEnd) {
    const test::WebServer server;
    server.publish("wide.png", encodePng({{8, 2}, std::vector<std::uint8_t>(8 * 2 * 4, 0xFF)}));
    start();
    const auto entry = [&](const char* path) {
        return R"({"in_menu": true, "thumbnail_url": ")" + server.url(path) + "\"}";
    };
    load(R"({"components": [)" + entry("/wide.png") + "," + entry("/gone.png") + "," + entry("/wide.png") + "]}");
    // The pictures arrive over the network, so this waits for the widths and not for a fixed time.
    // 564 is 4 times 141, in keeping with a picture of 8 by 2.
    ASSERT_TRUE(run->until([] { return item(0).width() == 564 && item(2).width() == 564; }));
    // A margin of 8, the first item, a gap of 6, the item whose picture is missing at its plain
    // 144, and another gap: 728.
    EXPECT_EQ(item(2).stageBounds().x, 8 + 564 + 6 + 144 + 6);

    // The row ends at 728 + 564 = 1292 and needs to move by only 276 to end at 1016. The finger
    // moves 600, so the row must stop at, or come back to, its end.
    touch(TouchPhase::began, {900, 700});
    touch(TouchPhase::moved, {300, 700});
    touch(TouchPhase::ended, {300, 700});
    run->wait(3s);
    EXPECT_NEAR(item(2).stageBounds().right(), 1024 - 8, 0.01);
    // The finger came down on this item, but a drag must not count as a tap.
    EXPECT_FALSE(item(2).isSelected());
}

}  // namespace
}  // namespace lv
