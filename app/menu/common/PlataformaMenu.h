#pragma once
// What the menu needs to know about the platform beyond the device services (engine/device): the
// kind of build it runs in, and two platform switches. An app that provides none behaves as a
// phone build other than iOS, outside the development editor, with both switches doing nothing.

#include <functional>

namespace omb {

struct PlataformaMenu {
    bool ios = false;                            // iOS builds fetch the iOS variants of addresses
    bool editor = false;                         // the development editor: location checks pass
    std::function<void()> permitirSegundoPlano;  // let the app keep running while it is not in front
    std::function<void(bool)> brujula;           // compass on or off
};

// The app's platform facts, or the defaults above when it provides none.
class App;
const PlataformaMenu& Plataforma(const App& app);

}  // namespace omb
