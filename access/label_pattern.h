// Glob patterns over window and web-view labels: `*`, `?` and bracket
// expressions (`[abc]`, `[a-z]`, `[!x]` or `[^x]`). A pattern matches the
// whole label, case-sensitively, and `/` and `\` count as the same
// separator. Patterns are compiled once, when the access record is built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace orvel {

class LabelPattern {
public:
    static Result<LabelPattern> compile(std::string_view source);

    bool matches(std::string_view label) const;
    const std::string& source() const { return source_; }

private:
    struct Range {
        char32_t first, last;
    };
    struct Token {
        enum class Kind { Literal, AnyOne, AnyRun, Class };
        explicit Token(Kind k, char32_t c = 0) : kind(k), ch(c) {}
        Kind kind;
        char32_t ch;
        bool negated = false;
        std::vector<Range> ranges;
    };

    bool matches_token(const Token& token, char32_t c) const;

    std::string source_;
    std::string literal_;  // the whole pattern when it has no wildcard, separators unified
    bool is_literal_ = true;
    std::vector<Token> tokens_;
};

}  // namespace orvel
