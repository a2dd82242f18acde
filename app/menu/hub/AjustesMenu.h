#pragma once
// Deployment settings of the main menu: addresses and scene names set in the screen design.

#include <QString>
#include <string>

namespace omb {

// The scene the app starts with; logout, the language reset and a city change load it again.
inline constexpr const char* kPrimeraEscena = "menuPrincipal";

struct AjustesMenuPrincipal {
    // The product web site; the legal pages are below it.
    QString webProducto = QStringLiteral("https://www.ombravela.com");
    QString paginaTerminos = QStringLiteral("/terminos-y-condiciones");
    QString paginaPoliticas = QStringLiteral("/politica-de-privacidad");
    // Support contacts: the phone number in international form, and the chat service's address,
    // which gets the number as its path and the message as its "text" parameter.
    QString telefonoSoporte = QStringLiteral("+34600000000");
    QString urlChat = QStringLiteral("https://wa.me/");
    // Web maps host of the positioner's map link (path /maps, query q=latitude,longitude).
    QString hostMapas = QStringLiteral("https://maps.google.com");
    std::string escenaMapa = "Map";
    // Tab pictures, in tab order (settings, team, adventures, ranking, library): normal, selected.
    QString iconosNormales[5] = {QStringLiteral("menu/tab_ajustes"), QStringLiteral("menu/tab_equipo"),
                                 QStringLiteral("menu/tab_aventuras"), QStringLiteral("menu/tab_ranking"),
                                 QStringLiteral("menu/tab_biblioteca")};
    QString iconosSeleccionados[5] = {QStringLiteral("menu/tab_ajustes_sel"), QStringLiteral("menu/tab_equipo_sel"),
                                      QStringLiteral("menu/tab_aventuras_sel"), QStringLiteral("menu/tab_ranking_sel"),
                                      QStringLiteral("menu/tab_biblioteca_sel")};
};

}  // namespace omb
