#include "app/menu/views/MenuScenes.h"

#include "engine/net/FakeTransport.h"
#include "engine/scene/App.h"

namespace omb {

void MenuOffline(App& app) {
    auto* transport = app.TryGet<net::FakeTransport>();
    if (!transport) return;
    // Online, no remote configuration and no configuration package: the built-in texts serve.
    transport->SetDefaultGet("https://www.google.com/generate_204", net::FakeTransport::Answer(""));
    transport->SetDefault("CargarConfiguracion", net::FakeTransport::Answer("[]"));
}

}  // namespace omb
