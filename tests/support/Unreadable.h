#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace test {

/// While it lives, a file cannot be read, nor a folder searched, by this thread, as root neither: root is held to a
/// file's permissions.
class Unreadable {
public:
    explicit Unreadable(std::filesystem::path path)
        : _path(std::move(path)), _kept(std::filesystem::status(_path).permissions()) {
        ::syscall(SYS_capget, &_header, _privileges.data());
        auto held = _privileges;
        held[0].effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH);
        ::syscall(SYS_capset, &_header, held.data());
        std::filesystem::permissions(_path, std::filesystem::perms::none);
    }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;
    ~Unreadable() {
        std::error_code movedAway;
        std::filesystem::permissions(_path, _kept, movedAway);
        ::syscall(SYS_capset, &_header, _privileges.data());
    }

private:
    std::filesystem::path _path;
    std::filesystem::perms _kept;
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> _privileges{};
};

}  // namespace test
