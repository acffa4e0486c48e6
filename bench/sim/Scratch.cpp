/*
 * Runs outside programs and handles the files exchanged with them. A scratch file only reserves a
 * name: others create the file, and the destructor removes it.
 */
#include "sim/Scratch.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "mark/WavWriter.h"

namespace sim {

// The thread's id keeps threads apart. Two scratch files alive in one thread need different
// extensions, or they share a path.
ScratchFile::ScratchFile(std::string_view extension)
    : _path(std::filesystem::temp_directory_path() / fmt::format("quagmarsh-bench-{}.{}", gettid(), extension)) {}

ScratchFile::~ScratchFile() {
    std::remove(_path.c_str());
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("this failed: " + command);
    }
}

void writeRaw(const std::string& path, const Sound& sound) {
    std::ofstream out(path, std::ios::binary);
    // Flushed here so that a full disk is noticed before the stream closes.
    if (!out.write(reinterpret_cast<const char*>(sound.data()), std::ssize(std::as_bytes(std::span(sound)))).flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

void writeWav(const std::filesystem::path& path, Sound sound) {
    marktool::WavWriter wav(path, INPUT_RATE, 1, 16);
    wav.append(sound);
    wav.finish();
}

}  // namespace sim
