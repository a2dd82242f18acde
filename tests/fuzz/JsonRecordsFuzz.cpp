// libFuzzer target: backend replies read through the record mapping. The first byte picks the
// record type, the rest is the reply; a reply is read whole or refused with an error, never
// half, and a record read back from its own JSON is the same record.
#include <cstdint>
#include <string_view>

#include "engine/json/JsonHelper.h"
#include "protocol/Records.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

template <class T>
void Read(std::string_view reply) {
    const auto parsed = omb::json::FromJson<T>(reply);
    if (!parsed.ok()) {
        Require(parsed.items.empty());
        return;
    }
    for (const auto& record : parsed.items) {
        const auto again = omb::json::FromObject<T>(omb::json::ToObject(record));
        Require(omb::json::ToObject(again) == omb::json::ToObject(record));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using namespace omb::protocol;
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 12) {
        case 0:
            Read<DataJuegoEquipos>(reply);
            break;
        case 1:
            Read<DataJuegoMiEquipo>(reply);
            break;
        case 2:
            Read<DatoAventura>(reply);
            break;
        case 3:
            Read<DataLogin>(reply);
            break;
        case 4:
            Read<DatoConfiguracion>(reply);
            break;
        case 5:
            Read<DataUnirseAPartidaConReserva>(reply);
            break;
        case 6:
            Read<DataIniMiEquipo>(reply);
            break;
        case 7:
            Read<EquiposListos>(reply);
            break;
        case 8:
            Read<DataCuentaAtras>(reply);
            break;
        case 9:
            Read<DatosRanking>(reply);
            break;
        case 10:
            Read<DatoBiblio>(reply);
            break;
        default:
            Read<DataComprobarCodigoReserva>(reply);
            break;
    }
    return 0;
}
