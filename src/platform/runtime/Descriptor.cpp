#include "platform/runtime/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace platform {

Descriptor::Descriptor(const std::filesystem::path& path, int flags)
    : _number(::open(path.c_str(), flags | O_CLOEXEC, 0666)),
      _openError(_number < 0 ? errno : 0, std::generic_category()) {}

Descriptor::~Descriptor() {
    if (_number >= 0) {
        ::close(_number);
    }
}

std::error_code Descriptor::write(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(_number, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            break;
        }
    }
    return outcome(bytes.empty());
}

std::error_code Descriptor::writeAt(std::uint64_t offset, std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(_number, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            offset += static_cast<std::uint64_t>(written);
        } else if (errno != EINTR) {
            break;
        }
    }
    return outcome(bytes.empty());
}

std::error_code Descriptor::sync() const {
    return outcome(::fsync(_number) == 0);
}

std::error_code Descriptor::close() {
    return outcome(::close(std::exchange(_number, -1)) == 0);
}

std::error_code Descriptor::outcome(bool succeeded) const {
    return succeeded || _openError ? _openError : std::error_code(errno, std::generic_category());
}

}  // namespace platform
