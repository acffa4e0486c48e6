/*
 * Gives the baker its file access, XML reading and writing, temporary files and a parallel loop.
 * Errors in reading, writing and parsing go through fail, so that they name the path.
 * TemporaryFile builds on writeFile, and readXml on readFile.
 */
#include "Support.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/runtime/Text.h"

namespace bake {

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A directory can open as a stream and fail only when read, hence the second test.
    if (!file || fs::is_directory(path)) {
        fail(path, "cannot be read");
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    // A bare file name has an empty parent, so the path is made absolute first.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // Closing flushes what is still buffered, so the check after it also catches a full disk.
    file.close();
    if (!file) {
        fail(path, "cannot be written");
    }
}

TemporaryFile::TemporaryFile(std::string_view extension, std::string_view bytes) {
    std::string name = (fs::temp_directory_path() / "quagmarsh-bake-XXXXXX").concat(extension);
    // Creates the file and replaces the six X's in place, so jobs that run side by side get
    // different names. The length tells it to leave the extension alone.
    const int descriptor = mkstemps(name.data(), int(extension.size()));
    if (descriptor < 0) {
        fail(name, "cannot be written");
    }
    close(descriptor);
    _path = name;
    writeFile(_path, bytes);
}

TemporaryFile::~TemporaryFile() {
    std::error_code ignored;
    fs::remove(_path, ignored);
}

pugi::xml_document readXml(const fs::path& path) {
    const std::string text = readFile(path);
    pugi::xml_document document;
    const auto result = document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result) {
        const auto before = std::string_view(text).substr(0, result.offset);
        fail(path, "line {}: {}", std::ranges::count(before, '\n') + 1, result.description());
    }
    return document;
}

std::string xmlText(const pugi::xml_document& document, unsigned format) {
    std::ostringstream text;
    document.save(text, "  ", format);
    return std::move(text).str();
}

fs::path folderAtScale(const std::string& pattern, int scale) {
    return platform::replaceFirst(pattern, "{scale}", std::to_string(scale));
}

void inParallel(size_t count, const std::function<void(size_t)>& job) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t index = next++; index < count; index = next++) {
            try {
                job(index);
            } catch (...) {
                failures[index] = std::current_exception();
            }
        }
    };
    // The number of cores may be reported as 0, hence the minimum of one thread.
    std::vector<std::jthread> threads(std::min<size_t>(count, std::max(1U, std::thread::hardware_concurrency())));
    std::ranges::generate(threads, [&] { return std::jthread(work); });
    // Joins the threads, so `failures` is complete before it is read. If job 3 fails before job 1,
    // job 1's exception is still the one thrown.
    threads.clear();
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace bake
