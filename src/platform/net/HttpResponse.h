#pragma once

#include <string>

namespace platform {

struct HttpResponse {
    /// 0 when no answer came.
    int status = 0;
    std::string body;
    /// Why the request failed; a status outside 200 to 299 is a failure too.
    std::string error;
    /// It failed because the server's certificate is not trusted.
    bool untrusted = false;

    bool ok() const { return error.empty(); }
};

}  // namespace platform
