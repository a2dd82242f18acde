#pragma once
// Addresses and values of the start-up screens that the screen design sets.

#include <string>

namespace omb {

struct AjustesInicio {
    // The product web site's home page (the loading window's booking button).
    std::string urlWeb = "https://www.ombravela.com/";
    // How the location service is started once the player allows it.
    double precisionGPS = 10.0;  // metres
    double distanciaGPS = 10.0;  // metres between reported fixes
};

}  // namespace omb
