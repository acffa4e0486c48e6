#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "mark/WavWriter.h"
#include "platform/media/SoundFile.h"
#include "sim/Signals.h"
#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/TestRun.h"

namespace {

using testing::HasSubstr;

class MarkTest : public testing::Test {
protected:
    /// Has sox make the input.
    void synthesise(std::vector<std::string> format, const std::vector<std::string>& effects) {
        format.insert(format.begin(), {"sox", "-R", "-D", "-n"});
        format.push_back(input);
        format.insert(format.end(), effects.begin(), effects.end());
        ASSERT_EQ(test::runCommand(format).status, 0);
    }

    static auto mark(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), test::builtProgram("quagmarsh-mark"));
        return test::runCommand(arguments);
    }

    void expectRefusal(const std::string& episode, const std::string& reason) {
        const auto result = mark({"embed", "--episode", episode, input, output});
        EXPECT_EQ(result.status, 2) << reason;
        EXPECT_THAT(result.errors, HasSubstr(reason));
        EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(output));
    }

    test::TempFolder folder;
    const std::string input = folder / "in.wav";
    const std::string output = folder / "out.wav";
};

sim::Sound allSamples(platform::SoundFile& file) {
    sim::Sound samples;
    for (auto piece = file.read(); !piece.empty(); piece = file.read()) {
        sim::append(samples, piece);
    }
    return samples;
}

struct Event {
    double position = 0;
    std::string code;
    double time = 0;
};

/// The last line that `detect` printed.
Event lastEvent(const std::string& heard) {
    Event event;
    std::istringstream(heard.substr(heard.rfind('\n', heard.size() - 2))) >> event.position >> event.code >> event.time;
    return event;
}

TEST_F(MarkTest, KeepsFormatAndAlignmentAndIsHeardOnTime) {
    for (const auto& [rate, channels, bits] : {std::tuple(8000, 1, 16), {44100, 2, 16}, {96000, 6, 24}}) {
        SCOPED_TRACE(rate);
        synthesise({"-r", std::to_string(rate), "-c", std::to_string(channels), "-b", std::to_string(bits)},
                   {"synth", "3.01", "pinknoise", "pinknoise", "vol", "0.5"});
        ASSERT_EQ(mark({"embed", "--episode", "056", input, output}).status, 0);

        platform::SoundFile before(input);
        platform::SoundFile after(output);
        EXPECT_EQ(std::tuple(after.rate(), after.channels(), after.bitsPerSample()), std::tuple(rate, channels, bits));
        const sim::Sound programme = allSamples(before);
        sim::Sound added = allSamples(after);
        ASSERT_EQ(added.size(), programme.size());
        std::ranges::transform(added, programme, added.begin(), std::minus());
        // Noise hides more of the mark than anything else does, and still far less than itself.
        EXPECT_LE(sim::decibels(sim::power(added) / sim::power(programme)), -12);

        const std::string heard = mark({"detect", output}).output;
        EXPECT_THAT(heard, HasSubstr(" contentFound 56\n"));
        const Event last = lastEvent(heard);
        EXPECT_EQ(last.code, "videoTime");
        EXPECT_NEAR(last.time, last.position, 0.02);
    }
}

// The mark is shaped on the mix of the channels, and each channel takes a share by its level: one loud channel
// beside a quiet one takes nearly all of it.
TEST_F(MarkTest, KeepsALoudChannelWithinFullScale) {
    synthesise({"-r", "48000", "-c", "2", "-b", "16"},
               {"synth", "6", "pinknoise", "sine", "1000", "remix", "1v0.3,2v0.9", "2v0.01", "norm", "-0.1"});
    ASSERT_EQ(mark({"embed", "--episode", "56", input, output}).status, 0);
    platform::SoundFile after(output);
    const sim::Sound sound = allSamples(after);
    EXPECT_LE(std::abs(std::ranges::max(sound, {}, [](float sample) { return std::abs(sample); })), 0.99f);
}

// The sound waits in memory only as long as the embedder needs, so that four times as much takes no more. Blocks and
// the pieces read meet nowhere in particular, and the mark runs on to the end.
TEST_F(MarkTest, MarksAStreamInMemoryThatDoesNotGrowWithIt) {
    const auto peakOf = [&](const std::string& seconds) {
        synthesise({"-r", "48000", "-c", "2", "-b", "16"}, {"synth", seconds, "pinknoise", "pinknoise", "vol", "0.5"});
        // The address sanitizer would hold on to what is freed, as if it were still in use.
        const char* sanitizing = std::getenv("ASAN_OPTIONS");
        test::Process process({"env", fmt::format("ASAN_OPTIONS={}:quarantine_size_mb=0", sanitizing ? sanitizing : ""),
                               test::builtProgram("quagmarsh-mark"), "embed", "--episode", "56", input, output});
        EXPECT_EQ(process.wait(), 0) << process.errors();
        return process.peakBytes();
    };
    // The first blocks still raise the peak: 25 s holds some 6 MB less than 50 s, which holds as much as 200 s.
    const double shorter = peakOf("50");
    const double longer = peakOf("200");
    // Holding the whole file would take some 30 MB more.
    EXPECT_LE(longer - shorter, 8e6);

    platform::SoundFile before(input);
    platform::SoundFile after(output);
    EXPECT_EQ(allSamples(after).size(), allSamples(before).size());
    const Event last = lastEvent(mark({"detect", output}).output);
    EXPECT_GT(last.position, 99);
    EXPECT_NEAR(last.time, last.position, 0.02);
}

TEST_F(MarkTest, RefusesWhatItCannotMark) {
    expectRefusal("56", "cannot read");
    synthesise({"-r", "16000", "-b", "16"}, {"synth", "2", "pinknoise"});
    expectRefusal("0", "from 1 to 1023");
    expectRefusal("1024", "from 1 to 1023");
    expectRefusal("1.5", "not an episode id");
    ASSERT_EQ(mark({"embed", "--episode", "7", input, input}).status, 0);
    expectRefusal("56", "already carries the mark of episode 7");
    // Sound clipped at full scale leaves no room for the mark.
    synthesise({"-r", "16000", "-b", "16"}, {"synth", "8", "pinknoise", "gain", "30"});
    expectRefusal("56", "cannot hear the mark");
    synthesise({"-r", "16000", "-b", "16"}, {"trim", "0", "2"});
    expectRefusal("56", "cannot hear the mark");
    synthesise({"-r", "1000", "-b", "8"}, {"trim", "0", "6:14:00"});
    expectRefusal("56", "longer than");
}

TEST(WavWriter, HoldsOnlyWhatItsHeaderCanCount) {
    using marktool::WavWriter;
    constexpr std::uint64_t HOUR = 3600 * 48000;
    // 5.1 channels of 16 bits fill the 4 GiB in about 2.1 hours, stereo of 24 bits in about 4.1.
    EXPECT_TRUE(WavWriter::holds(2 * HOUR, 6, 16));
    EXPECT_FALSE(WavWriter::holds(HOUR * 22 / 10, 6, 16));
    EXPECT_TRUE(WavWriter::holds(4 * HOUR, 2, 24));
    EXPECT_FALSE(WavWriter::holds(HOUR * 42 / 10, 2, 24));
    // The 44 bytes of the header count, and so does the padding of an odd size.
    EXPECT_TRUE(WavWriter::holds(2147483625, 1, 16));
    EXPECT_FALSE(WavWriter::holds(2147483626, 1, 16));
    EXPECT_TRUE(WavWriter::holds(1431655750, 1, 24));
    EXPECT_FALSE(WavWriter::holds(1431655751, 1, 24));
    // A size past what 64 bits count is refused, not wrapped.
    EXPECT_FALSE(WavWriter::holds(std::uint64_t{1} << 62, 8, 32));
}

TEST_F(MarkTest, NeitherReplacesAPipeNorMakesAFolder) {
    synthesise({"-r", "16000", "-b", "16"}, {"synth", "2", "pinknoise"});
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
    EXPECT_EQ(mark({"embed", "--episode", "56", input, output}).status, 2);
    EXPECT_TRUE(std::filesystem::is_fifo(output));
    EXPECT_EQ(mark({"embed", "--episode", "56", input, folder / "mistyped/out.wav"}).status, 2);
}

}  // namespace
