#pragma once
// Addresses, pictures and names of the adventure screens that the screen design sets.

#include <QString>
#include <string>

namespace omb {

struct AjustesAventuras {
    // Web maps address of the cards' map link: <urlMapas>/maps?q=<Latitud>,<Longitud>.
    std::string urlMapas = "https://www.google.com";
    // The first scene of the app, loaded again when the player changes city.
    std::string escenaInicial = "menuPrincipal";
    // Feature icon pictures (resource names the view resolves).
    QString iconoMultiidioma = QStringLiteral("icons/multiidioma");
    QString iconoPerro = QStringLiteral("icons/perro");
    QString iconoEscaleras = QStringLiteral("icons/escaleras");
    QString iconoAudio = QStringLiteral("icons/audio");
    int marcasDificultad = 5;  // difficulty marks on a card
};

}  // namespace omb
