#include <gtest/gtest.h>

#include "app/menu/adventures/ComprobarEmail.h"

namespace omb {
namespace {

TEST(ComprobarEmail, Table) {
    struct Case {
        const char* email;
        bool valid;
    };
    const Case cases[] = {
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
        {"ana@例え.テスト", true},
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
    };
    for (const auto& c : cases) EXPECT_EQ(EsEmailValido(QString::fromUtf8(c.email)), c.valid) << c.email;
}

}  // namespace
}  // namespace omb
