/*
 * An empty numeros is an error, while every empty entry of mensajes adds its own warning, so one
 * record can give several.
 */
#include "app/puzzles/dial/NivelesDial.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

void CheckNivelTelefono(RecordCheck& check) {
    const NivelTelefono n = LeerNivelTelefono(check.lector);
    if (n.numeros.empty()) check.Error("numeros: no number answers, so no call reaches anything");
    for (const auto& m : n.mensajes)
        if (m.empty()) check.Warning("mensajes: a number answers with nothing to hear");
}

}  // namespace omb::pack
