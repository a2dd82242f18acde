#include <gtest/gtest.h>

#include <QString>

#include "app/menu/adventures/ComprobarEmail.h"
#include "tests/protocol/EmailCases.h"

namespace omb {
namespace {

// The tutorial window's check is the shared rule, so the service accepts exactly these too.
TEST(ComprobarEmail, Table) {
    for (const auto& c : test::kEmailCases)
        EXPECT_EQ(EsEmailValido(QString::fromUtf8(c.email.data(), static_cast<qsizetype>(c.email.size()))), c.valid)
            << c.email;
}

}  // namespace
}  // namespace omb
