/*
 * Checks how an ordered list of name and value pairs becomes a URL-encoded form body, and how a
 * field is looked up by name. Order and repeated names survive encoding.
 */
#include "engine/net/Form.h"

#include <gtest/gtest.h>

namespace omb::net {
namespace {

TEST(Form, EncodesLikeABrowserForm) {
    struct Case {
        const char* name;
        Form form;
        const char* body;
    };
    // Text outside ASCII is escaped byte by byte from its UTF-8 form, so í becomes %C3%AD. Unlike
    // plain URL escaping, a space turns into + and ~ is escaped, while * stays.
    const Case cases[] = {
        {"empty form", {}, ""},
        {"one field", {{"functionName", "Login"}}, "functionName=Login"},
        {"order kept", {{"z", "1"}, {"a", "2"}, {"m", "3"}}, "z=1&a=2&m=3"},
        {"space is plus", {{"usuario", "Ana María"}}, "usuario=Ana+Mar%C3%ADa"},
        {"separators escaped", {{"p", "a&b=c+d"}}, "p=a%26b%3Dc%2Bd"},
        {"percent escaped", {{"p", "100%"}}, "p=100%25"},
        {"kept as is", {{"p", "AZaz09*-._"}}, "p=AZaz09*-._"},
        {"reserved escaped", {{"p", "~!'()/?#:@,;"}}, "p=%7E%21%27%28%29%2F%3F%23%3A%40%2C%3B"},
        {"unicode", {{"idioma", "日本"}, {"e", "😀"}}, "idioma=%E6%97%A5%E6%9C%AC&e=%F0%9F%98%80"},
        {"empty value", {{"a", ""}, {"b", "x"}}, "a=&b=x"},
        {"empty name", {{"", "x"}}, "=x"},
        {"line breaks", {{"t", "a\r\nb"}}, "t=a%0D%0Ab"},
        {"name escaped too", {{"a b&", "1"}}, "a+b%26=1"},
        {"repeated name kept", {{"k", "1"}, {"k", "2"}}, "k=1&k=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeForm(c.form), c.body);
    }
}

TEST(Form, FormValueFindsTheFirstField) {
    const Form form{{"functionName", "Login"}, {"usuario", ""}, {"k", "1"}, {"k", "2"}};
    EXPECT_EQ(FormValue(form, "functionName"), "Login");
    // A field present but empty gives "", a missing name gives nullopt, so callers can tell them
    // apart. Names are case-sensitive.
    EXPECT_EQ(FormValue(form, "usuario"), "");
    EXPECT_EQ(FormValue(form, "k"), "1");
    EXPECT_EQ(FormValue(form, "FunctionName"), std::nullopt);
}

}  // namespace
}  // namespace omb::net
