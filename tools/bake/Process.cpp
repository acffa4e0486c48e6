/*
 * Starts a program with pipes on its standard input and output, feeds it, and collects its output
 * when the input is over. Failures reported by GLib are passed on under the program's name, which
 * is the first argument, so there must be at least one.
 */
#include "Process.h"

#include <gio/gio.h>

#include "Support.h"

namespace bake {

Process::Process(const std::vector<std::string>& arguments) : _name(arguments.front()) {
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    // GLib finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Not having to close our descriptors lets GLib start the program without a fork, which is several times quicker.
    const auto flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                        G_SUBPROCESS_FLAGS_INHERIT_FDS);
    g_autoptr(GError) error = nullptr;
    GSubprocess* process = g_subprocess_newv(argv.data(), flags, &error);
    if (!process) {
        fail(_name, "{}", error->message);
    }
    _process.reset(process, g_object_unref);
}

void Process::write(std::span<const std::byte> bytes) {
    g_autoptr(GError) error = nullptr;
    if (!g_output_stream_write_all(g_subprocess_get_stdin_pipe(_process.get()), bytes.data(), bytes.size(), nullptr,
                                   nullptr, &error)) {
        fail(_name, "{}", error->message);
    }
}

std::string Process::finish() {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GBytes) nothing = g_bytes_new(nullptr, 0);
    g_autoptr(GBytes) output = nullptr;
    // Communicating closes the input and reads the output to its end. The wait then turns an exit
    // status other than 0 into an error.
    if (!g_subprocess_communicate(_process.get(), nothing, nullptr, &output, nullptr, &error) ||
        !g_subprocess_wait_check(_process.get(), nullptr, &error)) {
        fail(_name, "{}", error->message);
    }
    size_t size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(output, &size));
    // Empty bytes may come with a null pointer, which is kept away from the string.
    return size > 0 ? std::string(data, size) : std::string();
}

}  // namespace bake
