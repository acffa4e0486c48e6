#include "platform/runtime/Trace.h"

#include "platform/runtime/Run.h"
#include "platform/runtime/Text.h"

namespace platform {

void traceWords(std::initializer_list<std::string> words) {
    std::string line;
    for (const std::string& word : words) {
        line += &word == words.begin() ? "" : " ";
        line += word;
    }
    device().writeTrace(onOneLine(line));
}

}  // namespace platform
