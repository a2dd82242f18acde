#pragma once
// Writes array replies: a JSON array of flat records, members in record order, no spaces.
//
// The app cuts some replies apart at the three characters "},{" and removes "[{" and "}]"
// before reading the pieces ("GetInfoJuego", "ResumeGame", "TiempoPartidaAnterior"), so no text
// value may contain them. Every brace and bracket inside a string is therefore written as a
// \u escape, which any JSON reader turns back into the character. Invalid UTF-8 becomes U+FFFD.

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace omb::protocol {

void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, long long value);

class ReplyWriter {
public:
    template <class T>
    void Add(const T& record) {
        text_.push_back(text_.empty() ? '[' : ',');
        text_.push_back('{');
        bool first = true;
        std::apply([&](const auto&... member) { ((AppendMember(first, member.name, record.*(member.field))), ...); },
                   T::kMembers);
        text_.push_back('}');
    }

    template <class T>
    void AddAll(const std::vector<T>& records) {
        for (const auto& r : records) Add(r);
    }

    // "[]" when nothing was added, which is also the app's nothing-found word.
    std::string Finish() && {
        if (text_.empty()) return "[]";
        text_.push_back(']');
        return std::move(text_);
    }

private:
    template <class Field>
    void AppendMember(bool& first, std::string_view name, const Field& value) {
        if (!first) text_.push_back(',');
        first = false;
        AppendJsonString(text_, name);
        text_.push_back(':');
        if constexpr (std::is_same_v<Field, std::string>) {
            AppendJsonString(text_, value);
        } else if constexpr (std::is_same_v<Field, bool>) {
            text_.append(value ? "true" : "false");
        } else if constexpr (std::is_integral_v<Field>) {
            AppendJsonNumber(text_, static_cast<long long>(value));
        } else {
            static_assert(std::is_floating_point_v<Field>, "record members are text, integer, boolean or double");
            AppendJsonNumber(text_, static_cast<double>(value));
        }
    }

    std::string text_;
};

template <class T>
std::string ToReplyArray(const std::vector<T>& records) {
    ReplyWriter writer;
    writer.AddAll(records);
    return std::move(writer).Finish();
}

}  // namespace omb::protocol
