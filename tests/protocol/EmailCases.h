#pragma once
// The addresses the tutorial request's e-mail check accepts and refuses: one table for the
// shared rule and for the app's field check built on it.

#include <string_view>

namespace omb::test {

struct EmailCase {
    std::string_view email;
    bool valid;
};

inline constexpr EmailCase kEmailCases[] = {
    {"ana@example.com", true},
    {"ANA@EXAMPLE.COM", true},
    {"ana.maria@sub.example.org", true},
    {"a@b.co", true},
    {"ana+juego@example.com", true},
    {"o'neill@example.ie", true},
    {"ana_m-2@example.com", true},
    {"\"ana maria\"@example.com", true},
    {"ana@[192.168.0.1]", true},
    {"josé.luis@example.com", true},  // letters of any script inside the local part
    {"ana@bücher.de", true},          // international domain: xn--bcher-kva.de
    {"ana@münchen.DE", true},
    {"ana@MÜNCHEN.de", true},
    {"ana@例え.テスト", true},
    {"ana@xn--bcher-kva.de", true},                    // already in its ASCII form
    {"ana@example.abcdefghijklmnopqrstuvwx", true},    // last label of 24
    {"ana@example.abcdefghijklmnopqrstuvwxy", false},  // 25
    {"ana@example.c", false},
    {"", false},
    {"   ", false},
    {"ana", false},
    {"ana.example.com", false},
    {"ana@", false},
    {"@example.com", false},
    {".ana@example.com", false},
    {"ana.@example.com", false},
    {"an..a@example.com", false},
    {"ana@example", false},
    {"ana@-example.com", false},
    {"ana@exa mple.com", false},
    {"ana@example..com", false},
    {"ana@example.com.", false},
    {"ana@[192.168.0]", false},
    {" ana@example.com", false},
    {"ana@example.com ", false},
    {"ana@xn--.com", false},  // not a convertible domain
    {"ana@exam_ple.com", false},
    {"ana@exa☃mple.com", false},  // a symbol is no letter of any script
    {"ana€@example.com", false},
    {"ana@example.com\n", false},
    {"ana\xe2\x80\x83@example.com", false},  // an em space
    {"\xff@example.com", false},             // not UTF-8
    {"ana@b\xc3", false},                    // cut UTF-8
};

}  // namespace omb::test
