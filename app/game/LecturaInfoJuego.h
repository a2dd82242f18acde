#pragma once
// Reading the state reply of "GetInfoJuego": the reply is cut at every "},{" into one-record
// pieces (as it has always been sent), and each piece is read as the record whose members it
// carries: a team record has "id_team", a member record "estoyEnPos". No piece is told apart by
// its length, so a long player id or a large number never turns one record into the other.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Records.h"

namespace omb::juego {

struct InfoJuego {
    std::vector<protocol::DataJuegoEquipos> equipos;
    std::vector<protocol::DataJuegoMiEquipo> miembros;
};

// The pieces of the reply, each made a one-element array again.
std::vector<std::string> TrozosInfoJuego(std::string_view respuesta);

// Every record of the reply in reply order; nothing (with `error` set) when a piece cannot be read.
// Pieces holding no record ("[]") are skipped.
std::optional<InfoJuego> LeerInfoJuego(std::string_view respuesta, std::string& error);

}  // namespace omb::juego
