#pragma once
// Shorthands for the contract tables.

#include <string>

#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"
#include "tests/service/common/Contract.h"

namespace omb::test {

namespace op = protocol::op;
namespace words = protocol::reply;
using namespace protocol;  // record types

inline bool IsHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The app's reading of a reply it cuts at "},{" (removing "[{" and "}]" first, as the resume
// data reader does): one record text per piece.
inline std::vector<std::string> CutLikeTheApp(std::string reply) {
    for (const char* token : {"[{", "}]"})
        for (auto at = reply.find(token); at != std::string::npos; at = reply.find(token)) reply.erase(at, 2);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto at = reply.find("},{", start);
        pieces.push_back("[{" + reply.substr(start, at == std::string::npos ? std::string::npos : at - start) + "}]");
        if (at == std::string::npos) break;
        start = at + 3;
    }
    return pieces;
}

template <class T>
T Piece(const std::string& piece) {
    const auto parsed = omb::json::FromJson<T>(piece);
    EXPECT_TRUE(parsed.ok()) << parsed.error << " in " << piece;
    return parsed.items.empty() ? T{} : parsed.items[0];
}

// The app's reading of a "GetInfoJuego" reply: cut at "},{", each piece made a one-element
// array again and wrapped in the envelope; 21..69 characters is a member record, 71 or more a
// team record, shorter pieces are skipped.
struct GameState {
    std::vector<DataJuegoEquipos> teams;
    std::vector<DataJuegoMiEquipo> members;
};

inline GameState ReadStateLikeTheApp(const std::string& reply) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto at = reply.find("},{", start);
        pieces.push_back(reply.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 3;
    }
    if (pieces.size() > 1)
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i == 0)
                pieces[i] += "}]";
            else if (i + 1 == pieces.size())
                pieces[i] = "[{" + pieces[i];
            else
                pieces[i] = "[{" + pieces[i] + "}]";
        }
    GameState state;
    for (const auto& piece : pieces) {
        const std::string wrapped = "{\"Items\":" + piece + "}";
        if (wrapped.size() <= 20) continue;
        if (wrapped.size() < 70)
            state.members.push_back(Piece<DataJuegoMiEquipo>(piece));
        else if (wrapped.size() > 70)
            state.teams.push_back(Piece<DataJuegoEquipos>(piece));
        else
            ADD_FAILURE() << "a piece of exactly 70 characters: " << piece;
    }
    return state;
}

inline Check State(std::function<void(const GameState&, Vars&)> check) {
    return [check](const HttpResult& result, Vars& vars) { check(ReadStateLikeTheApp(result.body), vars); };
}

// A join of a new player to a game; remembers ${<name>}, ${<name>_pass} and ${<name>_name}.
inline Row JoinAs(const std::string& name, const std::string& game) {
    return {"join " + name + " to " + game,
            std::string(op::kUnirseAPartidaConReserva),
            {{"IdPartida", game}, {"idUsuario", ""}},
            200,
            std::nullopt,
            Records<DataUnirseAPartidaConReserva>(1, [name](const auto& r, Vars& vars) {
                EXPECT_TRUE(IsHex32(r[0].idUsuario)) << r[0].idUsuario;
                EXPECT_TRUE(IsHex32(r[0].pass)) << r[0].pass;
                vars.Set(name, r[0].idUsuario);
                vars.Set(name + "_pass", r[0].pass);
                vars.Set(name + "_name", r[0].name);
            })};
}

}  // namespace omb::test
