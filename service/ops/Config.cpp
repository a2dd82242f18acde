// Remote configuration, languages and the reachability check.
#include "protocol/Fields.h"
#include "service/ops/Common.h"
#include "service/ops/Operations.h"

namespace omb::service::ops {

namespace field = protocol::field;

Reply CargarConfiguracion(const Form&, Store& store, const Clock&) {
    return Records(store.ConfigItems(std::nullopt));
}

Reply ConsultarConfiguracion(const Form& form, Store& store, const Clock&) {
    return Records(store.ConfigItems(std::string(form.Get(field::kClave))));
}

Reply ObtenerIdiomas(const Form&, Store& store, const Clock&) {
    return Records(store.Languages());
}

// The app only looks at whether the exchange succeeded; answering does not touch the database.
Reply ComprobarConexion(const Form&, Store&, const Clock&) {
    return Word(protocol::reply::kDone);
}

}  // namespace omb::service::ops
