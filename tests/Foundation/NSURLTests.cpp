#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <Foundation/NSProcessInfo.h>
#include <Foundation/NSURL.h>

namespace {

// What URLWithString: gives on a system before iOS 17 and from iOS 17: the
// absolute string, or nil.
struct ParseCase {
    std::optional<std::string> text;
    std::optional<std::string> beforeIOS17;
    std::optional<std::string> fromIOS17;
};

const ParseCase kParseCases[] = {
    {"https://unavatar.io/twitter/alice?fallback=false",
     "https://unavatar.io/twitter/alice?fallback=false",
     "https://unavatar.io/twitter/alice?fallback=false"},
    {"https://twitter.com/", "https://twitter.com/", "https://twitter.com/"},
    {"mailto:support@example.com", "mailto:support@example.com", "mailto:support@example.com"},
    {"https://user:secret@example.com:8443/a/b;c?d=e&f#g",
     "https://user:secret@example.com:8443/a/b;c?d=e&f#g",
     "https://user:secret@example.com:8443/a/b;c?d=e&f#g"},
    {"https://[::1]:8443/p", "https://[::1]:8443/p", "https://[::1]:8443/p"},
    {"relative/path?q=1", "relative/path?q=1", "relative/path?q=1"},
    {"https://example.com/a%20b", "https://example.com/a%20b", "https://example.com/a%20b"},
    // Characters the grammar does not allow.
    {"https://example.com/a b", std::nullopt, "https://example.com/a%20b"},
    {"https://example.com/\u00E4", std::nullopt, "https://example.com/%C3%A4"},
    {"https://example.com/a|b{c}", std::nullopt, "https://example.com/a%7Cb%7Bc%7D"},
    {"https://example.com/%zz", std::nullopt, "https://example.com/%25zz"},
    {"https://example.com/100%", std::nullopt, "https://example.com/100%25"},
    {"https://example.com/a#b#c", std::nullopt, "https://example.com/a#b%23c"},
    {"https://example.com/?q=\"x\"", std::nullopt, "https://example.com/?q=%22x%22"},
    {"https://b\u00FCcher.example/", std::nullopt, "https://xn--bcher-kva.example/"},
    {"https://exa mple.com/", std::nullopt, "https://exa%20mple.com/"},
    // Invalid whatever is encoded.
    {"", std::nullopt, std::nullopt},
    {std::nullopt, std::nullopt, std::nullopt},
    {"1https://example.com/", std::nullopt, std::nullopt},
    {":no-scheme", std::nullopt, std::nullopt},
    {"https://example.com:80a/", std::nullopt, std::nullopt},
    {"https://example.com:1234567890/", std::nullopt, std::nullopt},
    {"https://[zz]/", std::nullopt, std::nullopt},
    {"https://[::1/", std::nullopt, std::nullopt},
    {"https://[::1]x/", std::nullopt, std::nullopt},
    {"//", "//", "//"},
    {"a:////b", "a:////b", "a:////b"},
};

std::optional<std::string> parsed(const std::optional<std::string>& text, bool encode) {
    Ref<NSURL> url = NSURL::URLWithStringEncodingInvalidCharacters(text, encode);
    return url ? std::optional(url->absoluteString()) : std::nullopt;
}

class NSURLVersions : public ::testing::Test {
protected:
    void TearDown() override { NSProcessInfo::setOperatingSystemVersion(_previous); }

private:
    NSOperatingSystemVersion _previous = NSProcessInfo::processInfo()->operatingSystemVersion();
};

} // namespace

TEST(NSURL, ParsesOrRefusesByTheGrammar) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text.value_or("(nil)"));
        EXPECT_EQ(parsed(c.text, false), c.beforeIOS17);
        EXPECT_EQ(parsed(c.text, true), c.fromIOS17);
    }
}

TEST_F(NSURLVersions, URLWithStringFollowsTheSystemVersion) {
    const struct {
        NSOperatingSystemVersion version;
        std::optional<std::string> expected;
    } cases[] = {
        {{14, 4, 0}, std::nullopt},
        {{16, 7, 2}, std::nullopt},
        {{17, 0, 0}, "https://unavatar.io/twitter/a%20b?fallback=false"},
        {{18, 1, 0}, "https://unavatar.io/twitter/a%20b?fallback=false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.majorVersion);
        NSProcessInfo::setOperatingSystemVersion(c.version);
        Ref<NSURL> url = NSURL::URLWithString("https://unavatar.io/twitter/a b?fallback=false");
        EXPECT_EQ(url ? std::optional(url->absoluteString()) : std::nullopt, c.expected);
    }
}

TEST(NSURL, SplitsIntoItsParts) {
    const struct {
        const char* text;
        std::optional<std::string> scheme, host;
        std::optional<long> port;
        std::string path;
        std::optional<std::string> query, fragment;
    } cases[] = {
        {"https://unavatar.io/twitter/alice?fallback=false", "https", "unavatar.io", std::nullopt,
         "/twitter/alice", "fallback=false", std::nullopt},
        {"https://u@example.com:8443/a%20b/c#top", "https", "example.com", 8443, "/a b/c",
         std::nullopt, "top"},
        {"https://[::1]:99", "https", "::1", 99, "", std::nullopt, std::nullopt},
        {"https://example.com:/x", "https", "example.com", std::nullopt, "/x", std::nullopt,
         std::nullopt},
        {"mailto:a@b.c?subject=Hi", "mailto", std::nullopt, std::nullopt, "a@b.c", "subject=Hi",
         std::nullopt},
        {"page?#", std::nullopt, std::nullopt, std::nullopt, "page", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<NSURL> url = NSURL::URLWithStringEncodingInvalidCharacters(c.text, false);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
}

TEST(NSURL, ParsesSchemeAndHostOrRefuses) {
    struct Case {
        std::optional<std::string> text;
        bool valid;
        std::optional<std::string> scheme;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"https://repo.example.com", true, "https", "repo.example.com"},
        {"HTTP://Example.com:8080/a/b?q=1#top", true, "HTTP", "Example.com"},
        {"https://user:pw@host.test/", true, "https", "host.test"},
        {"http://[::1]:80/", true, "http", "::1"},
        {"https://example.com/a%20b", true, "https", "example.com"},
        {"mailto:someone@example.com", true, "mailto", std::nullopt},
        {"file:///etc/passwd", true, "file", std::nullopt},
        {"https://", true, "https", std::nullopt},
        {"example.com/path", true, std::nullopt, std::nullopt},
        {"//example.com/path", true, std::nullopt, "example.com"},
        {std::nullopt, false, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
        {"https://exa mple.com", false, std::nullopt, std::nullopt},
        {"https://example.com/\xC3\xA9", false, std::nullopt, std::nullopt},
        {"https://example.com/%zz", false, std::nullopt, std::nullopt},
        {"https://example.com/%4", false, std::nullopt, std::nullopt},
        {"https://example.com:80x/", false, std::nullopt, std::nullopt},
        {"http://[::1/", false, std::nullopt, std::nullopt},
        {"https://example.com/#a#b", false, std::nullopt, std::nullopt},
        {"1http://example.com", false, std::nullopt, std::nullopt},
        {"://example.com", false, std::nullopt, std::nullopt},
        {"https://example.com/<script>", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(nil)"));
        Ref<NSURL> url = NSURL::URLWithString(c.text);
        ASSERT_EQ(url != nullptr, c.valid);
        if (url) {
            EXPECT_EQ(url->absoluteString(), *c.text);
            EXPECT_EQ(url->scheme(), c.scheme);
            EXPECT_EQ(url->host(), c.host);
        }
    }
}
