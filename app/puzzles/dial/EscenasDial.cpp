/*
 * Builds the safe and phone scenes from the chosen level and registers both with their views. Each
 * builder reads the level, puts the controller on the scene root, copies the level into it, then
 * creates the objects and hands the controller pointers to them. Buttons reach the controller
 * through listeners, while the touch surfaces are stored in it for reading. The names given to
 * objects matter where other code looks them up, as with "Resuelto" here.
 */
#include "app/puzzles/dial/EscenasDial.h"

#include <QUrl>

#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/Construir.h"
#include "app/puzzles/common/ConstruirMinijuego.h"
#include "app/puzzles/dial/NivelesDial.h"
#include "app/puzzles/dial/PhoneController.h"
#include "app/puzzles/dial/SafeDialController.h"
#include "app/puzzles/rings/GenerarCirculo.h"
#include "engine/scene/Scene.h"

namespace omb {

using menu::Caja;

void ConstruirCajaFuerte(Scene& scene) {
    App& app = scene.app();
    const NivelCajaFuerte nivel = LeerNivelElegido<NivelCajaFuerte>(app, kTipoNivelCajaFuerte, LeerNivelCajaFuerte);
    auto& root = RaizMinijuego(scene, kEscenaCajaFuerte, "TituloCajaFuerte");
    auto& caja = root.AddComponent<SafeDialController>();
    caja.desiredCombination = nivel.combinacion;
    caja.escena = nivel.escena;
    // `RaizMinijuego` must already have made "Resuelto" with a text on it, since the result of
    // `Find` is used without a check.
    caja.abierta = root.Find("Resuelto")->GetComponent<ui::Text>();
    // The safe shows its own word in the shared solved label, so the label's text key is replaced.
    if (auto* sello = root.Find("Resuelto")->GetComponent<TextManager>())
        sello->textKey = QStringLiteral("MinijuegoAbierta");
    // The door's rivets, laid on a circle.
    auto& remaches = menu::Objeto(root, "Remaches");
    // `GenerarCirculo` receives the function that makes each rivet, so every rivet is created as a
    // menu object under the parent it is given.
    remaches.AddComponent<GenerarCirculo>().cube = [](GameObject& parent, std::string name) -> GameObject& {
        return menu::Objeto(parent, std::move(name));
    };
    auto& tablero = menu::Objeto(root, "Tablero", Caja{{0.06, 0.3}, {0.94, 0.75}});
    caja.col = &tablero.AddComponent<ui::TouchSurface>();
    // The wheel is a child of the touch surface: the surface stays still while the wheel's layout
    // can turn inside it.
    caja.dial = menu::Objeto(tablero, "Rueda").GetComponent<ui::Layout>();
    caja.text = &menu::Texto(root, "Numero", {}, "display", Caja{{0.35, 0.77}, {0.65, 0.83}}, 30);
    // Matches a dial at angle 0, which has number 0 under the mark.
    caja.text->SetText(QStringLiteral("0"));
    caja.combText = &menu::Texto(root, "Combinacion", {}, "display", Caja{{0.1, 0.2}, {0.9, 0.27}}, 26);
    caja.hintText = &menu::Texto(root, "PistaNumero", {}, "caption", Caja{{0.7, 0.77}, {0.95, 0.83}}, 18);
    menu::Boton(root, "BotonMarcar", "MinijuegoMarcar", "primary", Caja{{0.06, 0.1}, {0.94, 0.17}},
                menu::Accion(RefTo(caja), &SafeDialController::addNum));
    menu::Boton(root, "BotonPista", "MinijuegoPista", "secondary", Caja{{0.06, 0.02}, {0.48, 0.09}},
                menu::Accion(RefTo(caja), &SafeDialController::nextNum));
    menu::Boton(root, "BotonResolver", "MinijuegoResolver", "secondary", Caja{{0.52, 0.02}, {0.94, 0.09}},
                menu::Accion(RefTo(caja), &SafeDialController::end));
}

void ConstruirTelefono(Scene& scene) {
    App& app = scene.app();
    const NivelTelefono nivel = LeerNivelElegido<NivelTelefono>(app, kTipoNivelTelefono, LeerNivelTelefono);
    auto& root = RaizMinijuego(scene, kEscenaTelefono, "TituloTelefono");
    auto& phone = root.AddComponent<PhoneController>();
    phone.isRotary = nivel.rotatorio;
    phone.timer = static_cast<float>(nivel.tiempo);
    phone.escena = nivel.escena;
    phone.resuelto = root.Find("Resuelto")->GetComponent<ui::Text>();
    // The level reader adds numbers and messages in pairs, so one index serves both lists. Each
    // accepted `load` also overwrites `desiredNumber`.
    for (std::size_t i = 0; i < nivel.numeros.size(); ++i) phone.load(nivel.numeros[i], nivel.mensajes[i]);
    // This has to come after the loads, or the last number loaded would replace the level's own.
    // When the level has no valid number, whatever `desiredNumber` holds after the loop stays in
    // use.
    if (!nivel.numero.empty()) phone.desiredNumber = nivel.numero;
    phone.phoneText = &menu::Texto(root, "Marcado", {}, "display", Caja{{0.1, 0.77}, {0.9, 0.84}}, 30);
    phone.audio = &menu::Texto(root, "Escucha", {}, "body", Caja{{0.08, 0.12}, {0.92, 0.22}}, 17);
    // The rotary dial: ten holes on the turning disc, the finger stop fixed beside it.
    auto& rotary = menu::Objeto(root, "Rotatorio", Caja{{0.04, 0.25}, {0.96, 0.75}});
    phone.rotary = &rotary;
    // The surface is on the fixed parent of the disc, so finger angles are measured in a frame
    // that does not turn with the dial.
    phone.camera = &rotary.AddComponent<ui::TouchSurface>();
    auto& disco = menu::Objeto(rotary, "Disco");
    phone.buttonContainer = disco.GetComponent<ui::Layout>();
    // Digit 0 comes last, the same order as the holes round the dial. Each hole needs its
    // `number`, because the controller works out the hole's angle from it, and must be in `huecos`
    // to be found by a finger or by the automatic call.
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        auto& hueco = menu::Objeto(disco, "Hueco" + std::to_string(d)).AddComponent<PhoneButtonText>();
        hueco.phone = &phone;
        hueco.number = d;
        phone.huecos.push_back(&hueco);
    }
    // The detector gets no pointer to the phone: it climbs from here through "Rotatorio" to the
    // root, where the controller sits. Moving "Tope" out from under the root would break that
    // search.
    menu::Objeto(rotary, "Tope").AddComponent<PhoneButtonDetector>();
    // The keypad: digits, then delete and call (also under the dial).
    auto& teclado = menu::Objeto(root, "Teclado", Caja{{0.1, 0.25}, {0.9, 0.75}});
    // Both the dial and the keypad are built whatever the level says; the controller's `Start`
    // activates one and hides the other.
    phone.normalTel = &teclado;
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        auto& tecla = menu::Boton(teclado, "Tecla" + std::to_string(d), {}, "key", Caja{});
        auto& texto = tecla.gameObject().AddComponent<PhoneButtonText>();
        texto.phone = &phone;
        texto.number = d;
        // Keys enter their digit through the listener, whereas holes have none and enter theirs
        // when they reach the stop.
        tecla.onClick.AddListener(menu::Accion(RefTo(texto), &PhoneButtonText::pushText));
    }
    menu::Boton(root, "BotonBorrar", "MinijuegoBorrar", "secondary", Caja{{0.06, 0.02}, {0.48, 0.09}},
                menu::Accion(RefTo(phone), &PhoneController::deleteChar));
    menu::Boton(root, "BotonLlamar", "MinijuegoLlamar", "primary", Caja{{0.52, 0.02}, {0.94, 0.09}},
                menu::Accion(RefTo(phone), &PhoneController::Send));
}

void RegisterDialScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaCajaFuerte, ConstruirCajaFuerte,
                       QUrl(QStringLiteral("qrc:/views/puzzles/dial/CajaFuerte.qml")));
    RegistrarMinijuego(app, bridge, kEscenaTelefono, ConstruirTelefono,
                       QUrl(QStringLiteral("qrc:/views/puzzles/dial/Telefono.qml")));
}

}  // namespace omb
