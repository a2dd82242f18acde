#pragma once
// What an operation answers: an HTTP status and the exact body text the app judges.

#include <string>
#include <string_view>
#include <vector>

#include "protocol/ReplyText.h"

namespace omb::service {

struct Reply {
    int status = 200;
    std::string body;
};

inline Reply Word(std::string_view word) {
    return {200, std::string(word)};
}
inline Reply Refuse(int status, std::string_view body) {
    return {status, std::string(body)};
}

template <class T>
Reply Records(const std::vector<T>& records) {
    return {200, protocol::ToReplyArray(records)};
}

template <class T>
Reply Record(const T& record) {
    return Records(std::vector<T>{record});
}

}  // namespace omb::service
