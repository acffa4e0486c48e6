// Preloaded into a program, this stops the whole program, as SIGSTOP does, as soon as a rename onto a path that ends
// in $STOP_AT_RENAME_TO has succeeded: a test can then look at the disk as the program left it at that moment, and
// kill it there.

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

extern "C" int rename(const char* from, const char* to) {
    using Rename = int(const char*, const char*);
    static Rename* const next = reinterpret_cast<Rename*>(::dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    const char* awaited = std::getenv("STOP_AT_RENAME_TO");
    if (result == 0 && awaited != nullptr && std::string_view(to).ends_with(awaited)) {
        std::raise(SIGSTOP);
    }
    return result;
}
