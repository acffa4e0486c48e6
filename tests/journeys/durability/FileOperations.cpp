#include "journeys/durability/FileOperations.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>

#include <atomic>
#include <cstdarg>
#include <mutex>

namespace test {
namespace {

namespace fs = std::filesystem;

// The C library's functions take no context, so this state cannot belong to an object.
std::atomic<bool> watching = false;
thread_local bool judging = false;
std::mutex turn;
std::string watchedFolder;
FileOperations::Judge currentJudge;

/// A file as the C library is told of it: by a descriptor, by a name, or by a name in an open folder.
struct Target {
    int descriptor = AT_FDCWD;
    const char* name = "";

    fs::path path() const {
        std::error_code closed;
        const fs::path base = descriptor == AT_FDCWD
                                  ? fs::path()
                                  : fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), closed);
        return *name == '\0' ? base : fs::weakly_canonical(base / name, closed);
    }
};

/// The function that `name` would mean without this file, which may be a sanitizer's.
template <class Function>
Function* original(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

/// Calls `next`, unless the judge objects.
template <class Result, class Function, class... Arguments>
Result pass(Function* next, const char* name, Target target, Result failure, Arguments... arguments) {
    if (!watching || judging) {
        return next(arguments...);
    }
    const std::string path = target.path();
    std::unique_lock lock(turn);
    if (!currentJudge || !path.starts_with(watchedFolder)) {
        lock.unlock();
        return next(arguments...);
    }
    judging = true;
    const bool allowed = currentJudge(std::string(name) + " " + path.substr(watchedFolder.size()));
    judging = false;
    if (!allowed) {
        errno = EIO;
        return failure;
    }
    return next(arguments...);
}

}  // namespace

FileOperations::FileOperations(const fs::path& folder, Judge judge) {
    const std::scoped_lock lock(turn);
    watchedFolder = fs::canonical(folder) / "";
    currentJudge = std::move(judge);
    watching = true;
}

FileOperations::~FileOperations() {
    const std::scoped_lock lock(turn);
    watching = false;
    currentJudge = nullptr;
}

/// Defines the program's own `name`, which the dynamic linker prefers to the C library's. The assembler name keeps
/// the definition clear of whatever the system's headers declare.
#define STAND_IN(Result, name, parameters, target, failure, ...)        \
    Result standIn_##name parameters asm(#name);                        \
    Result standIn_##name parameters {                                  \
        static const auto next = original<Result parameters>(#name);    \
        return pass<Result>(next, #name, target, failure, __VA_ARGS__); \
    }

STAND_IN(FILE*, fopen, (const char* path, const char* mode), {.name = path}, nullptr, path, mode)
STAND_IN(FILE*, fopen64, (const char* path, const char* mode), {.name = path}, nullptr, path, mode)
STAND_IN(ssize_t, read, (int file, void* bytes, size_t size), {file}, -1, file, bytes, size)
STAND_IN(ssize_t, write, (int file, const void* bytes, size_t size), {file}, -1, file, bytes, size)
STAND_IN(ssize_t, writev, (int file, const iovec* pieces, int count), {file}, -1, file, pieces, count)
STAND_IN(int, fsync, (int file), {file}, -1, file)
STAND_IN(int, mkdir, (const char* path, mode_t mode), {.name = path}, -1, path, mode)
STAND_IN(int, link, (const char* from, const char* to), {.name = to}, -1, from, to)
STAND_IN(int, rename, (const char* from, const char* to), {.name = to}, -1, from, to)
STAND_IN(int, remove, (const char* path), {.name = path}, -1, path)
STAND_IN(int, unlink, (const char* path), {.name = path}, -1, path)
STAND_IN(int, unlinkat, (int folder, const char* name, int flags), (Target{folder, name}), -1, folder, name, flags)

int standIn_open(const char* path, int flags, ...) asm("open");
int standIn_open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = creates ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    static const auto next = original<int(const char*, int, ...)>("open");
    return pass(next, "open", {.name = path}, -1, path, flags, mode);
}

}  // namespace test
