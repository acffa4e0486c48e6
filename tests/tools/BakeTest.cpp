#include <fmt/format.h>
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <numeric>
#include <pugixml.hpp>

#include "platform/media/SoundFile.h"
#include "platform/media/VideoFile.h"
#include "platform/runtime/Files.h"
#include "platform/scene/Png.h"
#include "support/RunCommand.h"
#include "support/TestRun.h"

namespace {

using namespace platform;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

/// 0xRRGGBBAA, premultiplied.
std::uint32_t pixelAt(const Bitmap& image, int x, int y) {
    const auto* pixel = &image.pixels.at(4 * (y * image.size.width + x));
    return std::uint32_t{pixel[0]} << 24U | pixel[1] << 16U | pixel[2] << 8U | pixel[3];
}

Bitmap readPng(const fs::path& file) {
    return decodePng(readFile(file).value()).value();
}

pugi::xml_document readXml(const fs::path& file) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    return document;
}

std::string sheetOf(std::string_view pictures) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" data-folder="x{{scale}}">{}</svg>)", pictures);
}

class BakeTest : public testing::Test {
protected:
    test::CommandResult bake(const std::string& command, const std::string& name, std::string_view source) {
        test::putFile(folder / name, source);
        return test::runCommand(
            {test::builtProgram("quagmarsh-bake"), command, folder / name, out, "--manifest", folder / "manifest"});
    }

    /// A pixel of a picture of the x2 atlas of "sheet.svg".
    std::uint32_t pixel(const char* picture, int x, int y) const {
        const auto atlas = readXml(out / "x2/sheet.xml");
        const auto entry = atlas.child("TextureAtlas").find_child_by_attribute("name", picture);
        return pixelAt(readPng(out / "x2/sheet.png"), entry.attribute("x").as_int() + x,
                       entry.attribute("y").as_int() + y);
    }

    test::TempFolder folder;
    fs::path out = folder / "out";
};

TEST_F(BakeTest, PicturesKeepTheirStylesAndReferencesAndDoNotBleed) {
    const auto result = bake("sheet", "sheet.svg", sheetOf(R"svg(
        <style>.sky { fill: url(#blue) }</style>
        <defs><linearGradient id="blue"><stop stop-color="#00f"/></linearGradient>
              <rect id="tile" width="8" height="8"/></defs>
        <svg id="tile" x="300" y="300" width="8" height="8"><use href="#tile" class="sky"/></svg>
        <svg id="glass" x="50" width="8" height="8"><rect width="99" height="99" fill="#f00" opacity="0.2"/></svg>
        <svg id="both" width="16" height="8"><use href="#glass" x="8"/></svg>)svg"));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(pixel("tile", 15, 15), 0x0000ffffU);
    EXPECT_EQ(pixel("glass", 0, 0), 0x33000033U) << "the file holds straight alpha";
    EXPECT_EQ(pixel("both", 15, 0), 0U);
    EXPECT_EQ(pixel("both", 16, 0), 0x33000033U);
    EXPECT_EQ(pixel("tile", -1, 0), 0x0000ffffU) << "the edge is repeated outwards";
}

TEST_F(BakeTest, ClipArtGetsAnInkOutlineOfTheGivenWidth) {
    // The disc has a radius of 14 in the icon's 32 units.
    ASSERT_EQ(bake("sheet", "sheet.svg", sheetOf(R"(<svg id="ball" width="80" height="80">
        <use data-icon="fluent-emoji-flat:red-circle" x="8" y="8" width="64" height="64" data-outline="4"/></svg>)"))
                  .status,
              0);
    EXPECT_EQ(pixel("ball", 14, 80), 0U);
    EXPECT_EQ(pixel("ball", 17, 80), 0x2a1a12ffU);
    EXPECT_EQ(pixel("ball", 22, 80), 0x2a1a12ffU);
    EXPECT_GT(pixel("ball", 26, 80), 0xf0000000U);
}

TEST_F(BakeTest, BorrowedPictureKeepsItsOwnStylesAndItsSheetIsWatched) {
    test::putFile(folder / "lender.svg", sheetOf(R"(<style>rect { fill: #00f }</style>
        <svg id="bar" x="40" width="8" height="4"><rect width="8" height="4"/></svg>)"));
    const auto result = bake("sheet", "sheet.svg", sheetOf(R"(<style>rect { fill: #f00 }</style>
        <svg id="a" width="20" height="20"><image href="lender.svg#bar" width="16"/></svg>)"));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(pixel("a", 31, 15), 0x0000ffffU);
    EXPECT_EQ(pixel("a", 31, 16), 0U);
    EXPECT_THAT(readFile(folder / "manifest.d").value(), HasSubstr("lender.svg"));

    EXPECT_THAT(bake("sheet", "lender.svg", sheetOf(R"(<image href="sheet.svg#a"/>)")).errors, HasSubstr("itself"));
}

TEST_F(BakeTest, SmallPicturesShareTheFirstPageAndPagesNoLongerFilledGo) {
    const std::string small = R"(<svg id="a" width="9" height="9"/><svg id="b" width="20" height="9"/>)";
    ASSERT_EQ(bake("sheet", "sheet.svg", sheetOf(R"(<svg id="wall" width="1024" height="1024"/>)" + small)).status, 0);
    EXPECT_EQ(readXml(out / "x2/sheet.xml").select_nodes("//SubTexture[@name != 'wall']").size(), 2U);
    EXPECT_EQ(readPng(out / "x2/sheet-2.png").size, (PixelSize{2048, 2048}));

    ASSERT_EQ(bake("sheet", "sheet.svg", sheetOf(small)).status, 0);
    EXPECT_THAT(listFolder(out / "x2"), ElementsAre(out / "x2/sheet.png", out / "x2/sheet.xml"));
}

TEST_F(BakeTest, MistakeStopsTheBakeWithTheFileAndTheName) {
    struct Case {
        std::string command;
        std::string source;
        std::string named;
    };
    const Case cases[] = {
        {"sheet", "<svg>\n<g></svg>", "line 2"},
        {"sheet", R"(<svg><svg id="a" width="1" height="1"/></svg>)", "data-folder"},
        {"sheet", sheetOf(R"(<svg id="flat" width="5"/>)"), "flat"},
        {"sheet", sheetOf(R"(<svg id="vast" width="1025" height="5"/>)"), "vast"},
        {"sheet", sheetOf(R"(<svg id="twin" width="1" height="1"/><svg id="twin" width="1" height="1"/>)"), "twin"},
        {"sheet", sheetOf(R"(<svg id="a" width="1" height="1"><use href="#ghost"/></svg>)"), "#ghost"},
        {"sheet", sheetOf(R"(<use data-icon="game-icons:no-such"/>)"), "game-icons:no-such"},
        {"episode", sheetOf(R"(<svg id="a" width="600" height="600"/><svg id="extra" width="700" height="700"/>)"),
         "extra"},
        {"fonts", R"(<fonts><font name="a" family="No Such Face" size="9" em="9" line-height="9"/></fonts>)",
         "No Such Face"},
        {"sounds", R"(<sounds><sound name="Ping"><part voice="bell">C4 H4</part></sound></sounds>)", "Ping\": \"H4"},
        {"sounds", R"(<sounds><sound name="Ping"><part voice="kazoo">C4</part></sound></sounds>)", "kazoo"},
        {"film", R"(<film seconds="1"><layer><key at="1" x="0" ease="wobbly"/></layer></film>)", "wobbly"},
    };
    for (const auto& [command, source, named] : cases) {
        const auto result = bake(command, "wrong.xml", source);
        EXPECT_EQ(result.status, 2) << source;
        EXPECT_THAT(result.errors, AllOf(HasSubstr("wrong.xml"), HasSubstr(named)));
        EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
    }
}

TEST_F(BakeTest, SoundsAreInTuneSoftEdgedAndEquallyLoudWhateverTheirGains) {
    ASSERT_EQ(bake("audition", "sounds.xml", R"(<sounds>
        <sound name="quiet"><part voice="flute" step="1" gain="0.01">A4</part></sound>
        <sound name="loud"><part voice="brass" step="1" gain="9">C4+E4+G4</part></sound></sounds>)")
                  .status,
              0);
    for (const char* name : {"quiet.wav", "loud.wav"}) {
        const auto sound = readMonoSound(out / name, 48000);
        EXPECT_NEAR(sound.front(), 0, 0.001);
        EXPECT_NEAR(sound.back(), 0, 0.001);
        const auto held = std::span(sound).subspan(4800, 9600);
        const double power = std::inner_product(held.begin(), held.end(), held.begin(), 0.0) / 9600;
        EXPECT_NEAR(10 * std::log10(power), -19, 2) << name;
    }
    const auto tone = readMonoSound(out / "quiet.wav", 48000);
    int cycles = 0;
    for (int i = 4800; i < 4800 + 24000; ++i) {
        cycles += static_cast<int>(tone[i] < 0 && tone[i + 1] >= 0);
    }
    EXPECT_NEAR(cycles, 220, 2);
}

TEST_F(BakeTest, FilmMovesItsLayersOnTimeAndHasALowCopyWithSound) {
    test::putFile(folder / "stills.svg", sheetOf(R"(<svg id="box" width="64" height="64">
        <rect width="64" height="64" fill="#fff"/></svg>)"));
    const auto result = bake("film", "slide.xml", R"(<film seconds="0.5">
        <layer from="0.1" x="100"><layer picture="box"><key at="0.2" x="800" ease="linear"/></layer></layer>
        <sound><say>Go</say></sound></film>)");
    ASSERT_EQ(result.status, 0) << result.errors;

    VideoFile film(out / "slide.mp4");
    const auto isLit = [&](Seconds time, int x) {
        const auto frame = film.read(time).value();
        return pixelAt({frame.size, frame.pixels}, x, 384) > 0x80000000U;
    };
    EXPECT_FALSE(isLit(0.01s, 100));
    EXPECT_TRUE(isLit(0.21s, 500));
    EXPECT_TRUE(isLit(0.48s, 900));
    EXPECT_FALSE(film.read(0.5s));
    EXPECT_EQ(VideoFile(out / "low/slide.mp4").description().size, (PixelSize{512, 384}));
    EXPECT_GT(std::ranges::max(readMonoSound(out / "low/slide.mp4", 48000)), 0.1);
    EXPECT_THAT(readFile(folder / "manifest.d").value(), HasSubstr("stills.svg"));
}

TEST(ShippedFontsTest, HoldLatin1AndTypographicPunctuationOnPagesFitForMipMaps) {
    for (const char* name : {"brady", "balder", "helvetica"}) {
        for (const int scale : {1, 2}) {
            auto file = test::builtApplicationFolder() / fmt::format("assets/core/x{}/core/fonts/{}.fnt", scale, name);
            const auto font = readXml(file);
            for (const char32_t code : std::u32string_view(U" Az£Éßÿ‘’“”–—…")) {
                const auto query = fmt::format("//char[@id = {} and @xadvance > 0]", std::uint32_t{code});
                EXPECT_TRUE(font.select_node(query.c_str())) << file << query;
            }
            const PixelSize page = readPng(file.replace_extension("png")).size;
            EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(page.width * page.height))) << file;
        }
    }
}

}  // namespace
