#include "platform/net/Http.h"

#include <gmock/gmock.h>

#include "platform/net/Url.h"
#include "support/TestRun.h"
#include "support/WebServer.h"

namespace platform {
namespace {

using testing::HasSubstr;

HttpResponse fetch(test::TestRun& run, HttpRequest request) {
    Object owner;
    std::optional<HttpResponse> response;
    Http::inst().get(owner, std::move(request), [&](const HttpResponse& answer) { response = answer; });
    run.until([&] { return response.has_value(); });
    return response.value();
}

TEST(HttpTest, FollowsRedirectsAndTrustsOnlyKnownCertificates) {
    const test::WebServer server("location /moved { return 302 /hello.txt; }");
    server.publish("hello.txt", "hello");
    {
        test::TestRun run;
        EXPECT_EQ(fetch(run, {server.url("/moved?t=1")}).body, "hello");
        EXPECT_THAT(fetch(run, {server.secureUrl("/hello.txt")}).error, HasSubstr("certificate"));
    }
    test::TestRun run(Settings{{"caFile", server.certificate()}});
    EXPECT_EQ(fetch(run, {server.secureUrl("/hello.txt")}).body, "hello");
    const std::string otherName = "https://localhost" + server.secureHost().substr(server.secureHost().find(':'));
    EXPECT_THAT(fetch(run, {otherName}).error, HasSubstr("certificate"));
    EXPECT_THAT(server.requests(), testing::ElementsAre("/moved?t=1", "/hello.txt", "/hello.txt"));
}

TEST(HttpTest, SaysWhyARequestFailed) {
    const test::WebServer server(R"(
        location /broken { return 500; }
        location /cut { return 444; }
        location /loop { return 302 /loop; }
        location /to-file { return 302 file:///etc/passwd; }
        location /to-placeholder { return 302 http://packs.invalid/; })");
    server.publish("long.txt", std::string(2000, 'x'));
    const std::pair<std::string, std::string> cases[] = {
        {server.url("/absent"), "404"},
        {server.url("/broken"), "500"},
        {server.url("/cut"), "nothing"},
        {server.url("/loop"), "too many redirects"},
        {server.url("/to-file"), "not an http"},
        {server.url("/to-placeholder"), "placeholder"},
        {server.url("/long.txt"), "longer than"},
        {"file:///etc/passwd", "not an http"},
        {"", "not an http"},
    };
    test::TestRun run;
    for (const auto& [url, reason] : cases) {
        EXPECT_THAT(fetch(run, {.url = url, .maxBytes = 1000}).error, HasSubstr(reason)) << url;
    }
}

TEST(HttpTest, APlaceholderHostFailsOnTheNextFrameWithoutTheNetwork) {
    test::TestRun run;
    Object owner;
    int failures = 0;
    Http::inst().get(owner, {"https://Data.Quagmarsh.INVALID:8443/config.xml"},
                     [&](const HttpResponse& response) { failures += response.ok() ? 0 : 1; });
    EXPECT_FALSE(loop().inbox().isNetworkBusy());
    EXPECT_EQ(failures, 0);
    run.frames(1);
    EXPECT_EQ(failures, 1);
}

TEST(HttpTest, ASilentServerFailsTheRequestAndHoldsNothingUp) {
    test::WebServer server;
    server.stall();
    test::TestRun run;
    EXPECT_THAT(fetch(run, {.url = server.url(), .stallTimeout = 0.2s}).error, HasSubstr("stopped answering"));

    const auto never = [](const HttpResponse&) { ADD_FAILURE(); };
    Object owner;
    Object leaving;
    Http::inst().get(owner, {server.url()}, never).cancel();
    Http::inst().get(leaving, {server.url()}, never);
    leaving.dispose();
    run.frames(1);
    EXPECT_FALSE(loop().inbox().isNetworkBusy());

    Http::inst().get(owner, {server.url()}, never);
    run.frames(2);
    run.restart();
}

TEST(HttpTest, AServerThatTricklesIsStalledToo) {
    // The headers at once, and then a byte a second: a sign of life every second, but far below the slowest rate.
    test::WebServer server("location /trickle { limit_rate 1; limit_rate_after 500; }");
    server.publish("trickle", std::string(1000, 'x'));
    test::TestRun run;
    EXPECT_THAT(fetch(run, {.url = server.url("/trickle"), .stallTimeout = 3s}).error, HasSubstr("bytes in 3 s"));
}

TEST(HttpTest, ASlowBodyIsNoStallButOneCutShortFails) {
    test::WebServer server("limit_rate 16k; sendfile on; sendfile_max_chunk 1k;");
    server.publish("slow", std::string(48'000, 'x'));
    test::TestRun run;
    EXPECT_EQ(fetch(run, {.url = server.url("/slow"), .stallTimeout = 2s}).body.size(), 48'000U);
    EXPECT_FALSE(fetch(run, {.url = server.url("/slow"), .onProgress = [&](auto...) { server.stop(); }}).ok());
}

TEST(UrlTest, PercentEncodingGoesBothWays) {
    EXPECT_EQ(percentEncode("a b&c=é/~-._"), "a%20b%26c%3D%C3%A9%2F~-._");
    EXPECT_EQ(percentDecode("a%20b%26c%3d%C3%A9+100%"), "a b&c=é+100%");
}

}  // namespace
}  // namespace platform
