#include "platform/net/Unpacker.h"

#include <fstream>

#include "platform/net/Pack.h"
#include "platform/net/StagedFiles.h"
#include "platform/runtime/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void stageCopy(StagedFiles& staged, const fs::path& source, const fs::path& file) {
    std::ifstream stream(source / file, std::ios::binary);
    staged.add(file, [&](std::span<char> buffer) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (!stream && !stream.eof()) {
            throw std::runtime_error((source / file).string() + " cannot be read");
        }
        return static_cast<std::size_t>(stream.gcount());
    });
}

}  // namespace

Unpacker::~Unpacker() {
    _stop.request_stop();
}

Handle Unpacker::unzip(Lifetime owner, std::vector<fs::path> archives, fs::path destination,
                       StagedFiles::ReservedNames reservedNames, Completion done) {
    const PackLimits limits{.reservedNames = std::move(reservedNames),
                            .freeBytes = device().freeSpace(documentsFolder())};
    auto job = [archives = std::move(archives), destination = std::move(destination),
                limits](const std::stop_token& stop) { unpack(archives, destination, limits, stop); };
    return run(std::move(owner), std::move(job), std::move(done));
}

Handle Unpacker::copy(Lifetime owner, fs::path source, std::vector<fs::path> files, fs::path destination,
                      Counter copied, Completion done) {
    auto job = [source = std::move(source), files = std::move(files), destination = std::move(destination),
                copied = std::move(copied)](const std::stop_token& stop) {
        StagedFiles staged(destination, {}, stop);
        for (const fs::path& file : files) {
            stageCopy(staged, source, file);
            ++*copied;
        }
        staged.commit();
        for (const fs::path& file : files) {
            setExcludedFromBackup(destination / file, true);
        }
    };
    return run(std::move(owner), std::move(job), std::move(done));
}

Handle Unpacker::run(Lifetime owner, std::function<void(const std::stop_token&)> job, Completion done) {
    const auto work = [job = std::move(job), stop = _stop.get_token()]() -> std::string {
        try {
            job(stop);
            return {};
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    return _worker.run(std::move(owner), work, std::move(done));
}

}  // namespace platform
