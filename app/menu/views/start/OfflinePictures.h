#pragma once
// Pictures of the offline stand-in backend, encoded as the backend sends them (Base64 text):
// adventure header pictures and language flags, painted here so the tools need no image files.

#include <string>

namespace omb::offline {

// A 640×360 JPEG header picture: "casco" (old-town street with its church), "bahia" (the bay with
// its island and railing), "plaza" (a street map with a marked route, for the tutorial).
std::string CabeceraBase64(const char* escena);

// A 96×64 PNG flag: "Spanish", "Basque", "French", "English".
std::string BanderaBase64(const char* idioma);

}  // namespace omb::offline
