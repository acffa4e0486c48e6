#include <gmock/gmock.h>

#include "platform/media/SoundFeed.h"
#include "platform/media/SoundLoader.h"
#include "platform/media/VideoStream.h"
#include "platform/net/Url.h"
#include "platform/runtime/Files.h"
#include "support/RunCommand.h"
#include "support/TestRun.h"
#include "support/WebServer.h"

namespace platform {
namespace {

using Code = VideoStatus::Code;
using testing::ElementsAre;

/// Black and silent for a second, then white with a tone for another.
constexpr const char* FLASH = "color=black:34x26:r=25:d=2,negate=enable='gte(t,1)'";
constexpr const char* BEEP = "sine=d=1:r=44100,adelay=1000";

class PlaybackTest : public testing::Test {
protected:
    std::filesystem::path makeFilm(std::initializer_list<const char*> sources) {
        const auto file = run.documents() / "a: 100% film.mp4";
        std::vector<std::string> command{"ffmpeg", "-v", "error", "-y"};
        for (const char* source : sources) {
            command.insert(command.end(), {"-f", "lavfi", "-i", source});
        }
        command.push_back(file);
        EXPECT_EQ(test::runCommand(command).errors, "");
        return file;
    }

    void play(const std::filesystem::path& file) {
        owner.listen(*stream, VideoStatus::EVENT,
                     [this](Event& event) { statuses.push_back(event.data<VideoStatus>()->code); });
        stream->play(fileUrl(file));
    }

    bool isLoud() { return std::ranges::max(run.device().lastSound()) > 0.05; }
    bool isLit() { return stream->picture() && stream->picture().page()->pixels().front() > 200; }

    test::TestRun run;
    Object owner;
    Ref<VideoStream> stream = make<VideoStream>();
    std::vector<Code> statuses;
};

TEST_F(PlaybackTest, PicturesAndSoundKeepInStepAndEndOnce) {
    play(makeFilm({FLASH, BEEP}));
    run.frames(60);
    EXPECT_FALSE(isLit() || isLoud());
    run.frames(2);
    EXPECT_TRUE(isLit() && isLoud());
    run.frames(58);
    EXPECT_THAT(statuses, ElementsAre(Code::started));
    run.frames(30);
    EXPECT_THAT(statuses, ElementsAre(Code::started, Code::stopped));
    EXPECT_TRUE(isLit());
}

TEST_F(PlaybackTest, EveryRowOfAPictureArrivesWhateverItsWidth) {
    // Rows of 32 pixels are whole vectors, which the scaler fills in place; rows of 34 are not.
    for (const int width : {32, 34}) {
        stream = make<VideoStream>();
        stream->play(fileUrl(makeFilm({("color=white:" + std::to_string(width) + "x26:r=25:d=1").c_str()})));
        run.wait(0.2s);
        ASSERT_TRUE(stream->picture()) << width;
        const TexturePage& page = *stream->picture().page();
        EXPECT_EQ(page.size(), (PixelSize{width, 26}));
        EXPECT_TRUE(std::ranges::all_of(page.pixels(), [](std::uint8_t byte) { return byte > 200; })) << width;
    }
}

TEST_F(PlaybackTest, FilmEndsWithoutASoundtrack) {
    play(makeFilm({FLASH}));
    run.wait(2.1s);
    EXPECT_THAT(statuses, ElementsAre(Code::started, Code::stopped));
}

TEST_F(PlaybackTest, FilmEndsThoughTheLoudspeakerHasStalled) {
    play(makeFilm({FLASH, BEEP}));
    run.wait(0.5s);
    run.device().setSoundSource(nullptr);
    run.wait(1.6s);
    EXPECT_THAT(statuses, ElementsAre(Code::started, Code::stopped));
}

TEST_F(PlaybackTest, ClosedStreamFallsSilentAndReportsNothingMore) {
    play(makeFilm({FLASH, BEEP}));
    run.wait(1.2s);
    stream.reset();
    run.frames(2);
    EXPECT_FALSE(isLoud());
    run.wait(2s);
    EXPECT_THAT(statuses, ElementsAre(Code::started));
}

TEST_F(PlaybackTest, MicrophoneOpenedLateJoinsItsFileOnTime) {
    const auto file = makeFilm({"sine=d=1:r=44100,adelay=1000,pan=stereo|c0=c0|c1=c0"});
    run.wait(0.75s);
    const auto microphone = microphoneHearing(file, run.device());
    run.wait(0.5s);
    std::vector<float> heard;
    microphone->read(heard);
    ASSERT_EQ(heard.size(), SAMPLE_RATE / 2);
    const auto onset = std::ranges::find_if(heard, [](float sample) { return sample > 0.05; });
    EXPECT_NEAR(onset - heard.begin(), SAMPLE_RATE / 4, SAMPLE_RATE / 200);
}

TEST_F(PlaybackTest, SoundLoadsFromAFileOrAServerAndEveryFailureIsReported) {
    const auto file = makeFilm({BEEP});
    const test::WebServer server;
    server.publish("beep", readFile(file).value());
    server.publish("page", "<html/>");
    const std::pair<std::string, bool> cases[] = {{fileUrl(file), true},
                                                  {server.url("/beep"), true},
                                                  {server.url("/page"), false},
                                                  {server.url("/gone"), false},
                                                  {fileUrl(run.documents() / "gone"), false}};
    for (const auto& [url, loads] : cases) {
        std::optional<Seconds> length;
        loadSound(owner, url, {}, [&](std::optional<Sound> sound) { length = sound.value_or(Sound()).length(); });
        ASSERT_TRUE(run.until([&] { return length.has_value(); })) << url;
        EXPECT_NEAR(length->count(), loads ? 2 : 0, 0.05) << url;
    }
    EXPECT_EQ(run.count("Sound not loaded:"), 3);
    EXPECT_THAT(listFolder(run.documents()), ElementsAre(file));
}

}  // namespace
}  // namespace platform
