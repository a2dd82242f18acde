// libFuzzer target for the form parser: any bytes either parse into a form that keeps the
// parser's promises, or are refused; nothing crashes, leaks or overflows.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "protocol/Form.h"
#include "service/http/Form.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace omb::service;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Form form;
    std::string error;
    const FormLimits limits;
    if (!ParseForm(body, form, error, limits)) {
        Require(!error.empty());
        return 0;
    }
    Require(form.Pairs().size() <= limits.maxFields);
    std::set<std::string> names;
    omb::protocol::FormPairs pairs;
    for (const auto& [name, value] : form.Pairs()) {
        Require(!name.empty() && name.size() <= limits.maxNameLength && value.size() <= limits.maxValueLength);
        Require(IsUtf8(name) && IsUtf8(value));
        Require(name.find('\0') == std::string::npos && value.find('\0') == std::string::npos);
        Require(names.insert(name).second);
        Require(form.Get(name) == value);
        pairs.emplace_back(name, value);
        int number = 0;
        if (ParseInt32(value, number)) Require(std::to_string(number) == value || value[0] == '-' || value[0] == '0');
    }
    // What the app would send for these pairs reads back to the same pairs.
    Form again;
    Require(ParseForm(omb::protocol::EncodeForm(pairs), again, error, limits));
    Require(again.Pairs() == form.Pairs());
    return 0;
}
