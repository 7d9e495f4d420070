// The portable float parser the browser build uses in place of from_chars
// must read exactly what the library's from_chars reads: the same stop, the
// same error, the same value or the value left alone.
#include "engine/core/compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(Compat, PortableFloatParsingMatchesFromChars) {
    const char* cases[] = {"1.5",    "-0.25",    ".5",  "-.5e1",        "3e2",   "1.25abc", "1.5e",  "1e+",
                           "7.",     "0",        "-0",  "0x10",         "-0x1p", "inf",     "-inf",  "nan",
                           "-nan",   "infinity", "in",  "1e-40",        "1e-50", "1e50",    "-1e50", "1e-38",
                           "3.5e38", "+1",       " 1",  "3.4028235e38", "e5",    "-",       "",      ".",
                           "-.",     "abc",      "1,5", "12 3",         "0.1f",  "00012",   "1e0010"};
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("'") + text + "'");
        const char* end = text + std::strlen(text);
        float expected = 42.0f;
        float got = 42.0f;
        const auto want = std::from_chars(text, end, expected);
        const auto have = eng::parseFloatPortable(text, end, got);
        EXPECT_EQ(have.ec, want.ec);
        EXPECT_EQ(have.ptr - text, want.ptr - text);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got));
            EXPECT_EQ(std::signbit(got), std::signbit(expected));
        } else {
            EXPECT_EQ(got, expected);
            EXPECT_EQ(std::signbit(got), std::signbit(expected));
        }
    }
}

}  // namespace
