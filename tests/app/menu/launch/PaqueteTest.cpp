/*
 * Checks how the card of a booked adventure gets its package and what the player sees meanwhile. A
 * test scripts the download or stores a package in the cache, then calls Comprobar, which feeds
 * the card a booking and an adventure record and runs the first frames. The expectations then read
 * the card's buttons, status text and progress bar, along with the list of fetched addresses.
 * Downloads have to be scripted before Comprobar, because the card may already ask for the package
 * during those frames.
 */
#include <QFile>
#include <QTemporaryDir>

#include "app/menu/launch/CargaPaquete.h"
#include "engine/json/JsonHelper.h"
#include "engine/package/PackageSet.h"
#include "tests/app/content/ContentFixture.h"
#include "tests/app/menu/launch/LanzamientoFixture.h"

namespace omb::launchtest {
namespace {

constexpr const char* kUrlPaquete = "https://cdn.test/parte_vieja.ombpack";

// The cache is built in the constructor body because it needs the temporary folder's path and the
// log from Escena. Both the package set and the cache are provided to the app there, so they are
// in place before any test hands data to the card.
struct PaqueteTest : ::testing::Test, Escena {
    QTemporaryDir dir;
    PackageSet packages;
    std::unique_ptr<PackageCache> cache;

    PaqueteTest() {
        cache = std::make_unique<PackageCache>(dir.path(), t.log());
        t.app().Provide(packages);
        t.app().Provide(*cache);
    }
    // The list says `version`; the player holds a booking of it, started or not.
    void Comprobar(int version, bool empezada = false) {
        // The booking reply is put in place before CargarDatosAventura, which sets off the request
        // for it. The four frames then let the reply arrive and the card react to it.
        protocol::DatoAventura dato;
        dato.ID = 1;
        dato.Nombre = "Parte Vieja";
        dato.NombreBundle = "parte_vieja";
        dato.VersionBundle = version;
        dato.URLDescarga = kUrlPaquete;
        protocol::DatoAventuraUsuario estado;
        estado.id_reserva = "LOBOS24";
        estado.id = kPartida;
        estado.partidaEmpezada = empezada;
        Answer("ComprobarAventuraUsuario", QByteArray::fromStdString(json::ToJsonArray(std::vector{estado})));
        ficha->CargarDatosAventura(dato);
        Frames(4);
    }
    // Builds a download whose package carries the given version for adventure 1, the ID that
    // Comprobar lists. The progress entry reports 40 of 100, which the bar shows as 0.4.
    static net::FakeTransport::Script Paquete(int version, double delay = 0) {
        auto script = net::FakeTransport::Answer(testing::BuildPackage(testing::AdventureRecords(1, version)), delay);
        script.progress = {{0.5, 40, 100}};
        return script;
    }
    ui::Button& boton(const Ref<ui::Button>& b) { return *b.get(); }
    QString Etiqueta(const Ref<ui::Button>& b) {
        return b.get()->gameObject().Find("Texto")->GetComponent<ui::Text>()->text();
    }
    QString Estado() { return ficha->textoCarga.get()->text(); }
    double Barra() { return ficha->imageCargando.get()->fillAmount(); }
};

TEST_F(PaqueteTest, AMissingPackageIsFetchedWithItsProgressThenPlay) {
    t.transport().QueueDownload(kUrlPaquete, Paquete(4, 1.0));
    Comprobar(4);
    const auto* datos = ficha->gameObject().GetComponent<DatosBloqueAventura>();
    EXPECT_TRUE(Shown(datos->panelPrincipal)) << "a booked card shows its game controls";
    EXPECT_FALSE(Shown(datos->panelInformacion)) << "in place of its description";
    EXPECT_TRUE(Shown(&boton(ficha->botonDownload).gameObject()));
    EXPECT_FALSE(Shown(&boton(ficha->botonIniciar).gameObject()));
    // The download lasts 1.0 second: after 0.6 it is still running with its progress reported, and
    // after another 0.6 it has ended.
    For(0.6);
    EXPECT_NEAR(Barra(), 0.4, 1e-9) << "the bar follows the download";
    EXPECT_EQ(Estado(), Text("DESCARGANDO") + "...");
    For(0.6);
    EXPECT_EQ(Barra(), 1.0);
    EXPECT_TRUE(Shown(&boton(ficha->botonIniciar).gameObject()));
    EXPECT_FALSE(Shown(&boton(ficha->botonDownload).gameObject()));
    EXPECT_EQ(Etiqueta(ficha->botonIniciar), Text("PLAY"));
    EXPECT_TRUE(QFile::exists(dir.filePath("AssetData/parte_vieja.ombpack")));
    EXPECT_EQ(packages.Count(), 1u) << "the package stays loaded for the game";
}

TEST_F(PaqueteTest, AStoredCurrentPackageOfAStartedGameShowsContinueWithoutFetching) {
    // The stored version equals the listed one, so no download is scripted and none may be
    // requested. The started booking turns the label from PLAY into CONTINUAR.
    ASSERT_TRUE(cache->Store("parte_vieja", testing::BuildPackage(testing::AdventureRecords(1, 4))));
    Comprobar(4, true);
    EXPECT_TRUE(t.transport().Fetched().empty());
    EXPECT_EQ(Etiqueta(ficha->botonIniciar), Text("CONTINUAR"));
    EXPECT_TRUE(Shown(&boton(ficha->botonIniciar).gameObject()));
}

TEST_F(PaqueteTest, AVersionMismatchIsFetchedOnceThenErrorAndTheDownloadButtonIsDisabled) {
    // Cache and server both hold version 3 while the list says 4, so fetching cannot cure the
    // mismatch. The card has to stop after one attempt instead of looping.
    ASSERT_TRUE(cache->Store("parte_vieja", testing::BuildPackage(testing::AdventureRecords(1, 3))));
    t.transport().SetDefaultDownload(kUrlPaquete, Paquete(3));
    Comprobar(4);
    For(0.5);
    EXPECT_EQ(t.transport().Fetched().size(), 1u) << "fetched again once, not more";
    EXPECT_EQ(Estado(), Text("ERROR_DESCARGAR"));
    EXPECT_FALSE(boton(ficha->botonDownload).interactable());
    EXPECT_FALSE(Shown(&boton(ficha->botonIniciar).gameObject()));
    // A click on the disabled button must not start a download, so the count stays at 1.
    boton(ficha->botonDownload).Click();
    For(0.5);
    EXPECT_EQ(t.transport().Fetched().size(), 1u);
}

TEST_F(PaqueteTest, AFailedDownloadShowsTheErrorAndTheButtonFetchesAgain) {
    t.transport().QueueDownload(kUrlPaquete, net::FakeTransport::Fail(net::Outcome::ConnectionError));
    Comprobar(4);
    Frames(2);
    EXPECT_EQ(Estado(), Text("ERROR_DESCARGAR"));
    // Unlike a version mismatch, a connection failure leaves the button enabled, since another
    // attempt can succeed.
    ASSERT_TRUE(boton(ficha->botonDownload).interactable());
    t.transport().QueueDownload(kUrlPaquete, Paquete(4));
    ASSERT_TRUE(boton(ficha->botonDownload).Click());
    For(0.5);
    // The failed attempt counts too: one fetch from Comprobar and one from the click.
    EXPECT_EQ(t.transport().Fetched().size(), 2u);
    EXPECT_EQ(Etiqueta(ficha->botonIniciar), Text("PLAY"));
}

}  // namespace
}  // namespace omb::launchtest
