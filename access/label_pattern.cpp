#include "label_pattern.h"

namespace orvel {
namespace {

constexpr char32_t unify(char32_t c) { return c == U'\\' ? U'/' : c; }

// Decodes UTF-8 so that `?` takes one character. A byte that is not part of
// a valid sequence stands for itself, mapped to a value no character has,
// so two different invalid labels never compare equal.
std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
        bool ok = len != 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            auto b = static_cast<unsigned char>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3Fu);
        }
        if (ok && len > 1) {
            static constexpr char32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = c >= min_for_len[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        }
        if (!ok) {
            out.push_back(0x110000u + b0);
            ++i;
            continue;
        }
        out.push_back(c);
        i += len;
    }
    return out;
}

}  // namespace

Result<LabelPattern> LabelPattern::compile(std::string_view source) {
    LabelPattern pattern;
    pattern.source_ = std::string(source);
    std::u32string chars = decode(source);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == U'*') {
            pattern.is_literal_ = false;
            // Consecutive stars match the same as one.
            if (pattern.tokens_.empty() || pattern.tokens_.back().kind != Token::Kind::AnyRun)
                pattern.tokens_.emplace_back(Token::Kind::AnyRun);
        } else if (c == U'?') {
            pattern.is_literal_ = false;
            pattern.tokens_.emplace_back(Token::Kind::AnyOne);
        } else if (c == U'[') {
            pattern.is_literal_ = false;
            Token token(Token::Kind::Class);
            std::size_t j = i + 1;
            if (j < chars.size() && (chars[j] == U'!' || chars[j] == U'^')) {
                token.negated = true;
                ++j;
            }
            bool first = true;
            for (; j < chars.size() && (first || chars[j] != U']'); ++j, first = false) {
                char32_t lo = chars[j];
                if (j + 2 < chars.size() && chars[j + 1] == U'-' && chars[j + 2] != U']') {
                    char32_t hi = chars[j + 2];
                    if (hi < lo)
                        return make_error(ErrorKind::invalid_label_pattern, "`" + pattern.source_ + "`: reversed range in a bracket expression");
                    token.ranges.push_back({lo, hi});
                    j += 2;
                } else {
                    token.ranges.push_back({lo, lo});
                }
            }
            if (j >= chars.size())
                return make_error(ErrorKind::invalid_label_pattern, "`" + pattern.source_ + "`: unclosed bracket expression");
            pattern.tokens_.push_back(std::move(token));
            i = j;
        } else {
            pattern.tokens_.emplace_back(Token::Kind::Literal, unify(c));
        }
    }
    if (pattern.is_literal_) {
        pattern.literal_ = pattern.source_;
        for (char& ch : pattern.literal_)
            if (ch == '\\') ch = '/';
    }
    return pattern;
}

bool LabelPattern::matches_token(const Token& token, char32_t c) const {
    switch (token.kind) {
        case Token::Kind::Literal: return unify(c) == token.ch;
        case Token::Kind::AnyOne: return true;
        case Token::Kind::AnyRun: return false;
        case Token::Kind::Class: {
            bool in = false;
            for (const Range& r : token.ranges) {
                // A separator in the class stands for both spellings.
                if (r.first == r.last) in = in || unify(r.first) == unify(c);
                else in = in || (c >= r.first && c <= r.last);
            }
            return in != token.negated;
        }
    }
    return false;
}

bool LabelPattern::matches(std::string_view label) const {
    if (is_literal_) {
        if (label.size() != literal_.size()) return false;
        for (std::size_t i = 0; i < label.size(); ++i)
            if ((label[i] == '\\' ? '/' : label[i]) != literal_[i]) return false;
        return true;
    }
    // Linear backtracking: only the most recent `*` is ever resumed, which
    // is enough for single-character tokens and keeps the worst case at
    // pattern length times label length.
    std::u32string text = decode(label);
    std::size_t t = 0, p = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < tokens_.size() && tokens_[p].kind == Token::Kind::AnyRun) {
            star = p++;
            resume = t;
        } else if (p < tokens_.size() && matches_token(tokens_[p], text[t])) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < tokens_.size() && tokens_[p].kind == Token::Kind::AnyRun) ++p;
    return p == tokens_.size();
}

}  // namespace orvel
