#pragma once
// Stored preferences the camera screens read.

#include "app/backend/ClavesPrefs.h"

namespace omb::claves {

// 0: the 360 search shows its pointer; anything else: the arrow.
inline constexpr ClaveEntero kIndicador360{"Indicador360", 0};

}  // namespace omb::claves
