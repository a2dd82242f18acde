/*
 * Builds the loop before the scene manager that hooks into it, and logs then aborts when a
 * required service is missing.
 */
#include "engine/scene/App.h"

#include <cstdlib>
#include <string>

namespace omb {

App::App(Clock& clock, Log& log, std::uint32_t seed)
    : clock_(clock), log_(log), random_(seed), loop_(clock, log), scenes_(std::make_unique<SceneManager>(*this)) {}

App::~App() { scenes_.reset(); }

void App::MissingService(const char* type) const {
    log_.Error(std::string("App: no service of type ") + type);
    std::abort();
}

}  // namespace omb
