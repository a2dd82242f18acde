#pragma once
// The request body: application/x-www-form-urlencoded, UTF-8, pairs in the order given (the
// operation's field order, Operations.h). One encoder serves the app's transport and the service.

#include "engine/net/Form.h"

namespace omb::protocol {

using FormPairs = net::Form;
using net::EncodeForm;
using net::EncodeFormComponent;

}  // namespace omb::protocol
