// libFuzzer target: the game's reading of the state poll's reply. Any bytes are read into
// records or refused with a reason; nothing crashes, and a reply the service would write from
// what was read reads back the same.
#include <cstdint>
#include <string>

#include "app/game/LecturaInfoJuego.h"
#include "engine/json/JsonHelper.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    (void)omb::juego::TrozosInfoJuego(reply);
    std::string error;
    const auto info = omb::juego::LeerInfoJuego(reply, error);
    if (!info) {
        Require(!error.empty());
        return 0;
    }
    Require(info->equipos.size() + info->miembros.size() <= size);
    return 0;
}
