// The offline world the tools and view tests draw from, against the real service seeded with the
// same demo seed: every reply the world gives the menu is the service's own, apart from what the
// service draws at random (game and team ids), the date of a floating start (now) and the players
// the world adds to the teams.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "engine/json/JsonHelper.h"
#include "protocol/Records.h"
#include "tests/fixtures/OfflineWorld.h"
#include "tests/fixtures/backend/DemoBackend.h"
#include "tests/service/common/HttpClient.h"

namespace omb {
namespace {

class OfflineWorldVsService : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string problem = backend.Start();
        ASSERT_TRUE(problem.empty()) << problem;
        std::string why;
        auto loaded = fixtures::DemoWorld(why, backend.SeedSettings());
        ASSERT_TRUE(loaded.has_value()) << why;
        world = std::move(*loaded);
    }

    // The service's records for the form, read and written back as the app's records.
    template <class T>
    std::vector<T> Ask(const protocol::FormPairs& form) {
        const auto reply = test::Post(backend.servicePort(), form);
        EXPECT_EQ(reply.status, 200) << reply.body;
        const auto parsed = json::FromJson<T>(reply.body);
        EXPECT_TRUE(parsed.ok()) << reply.body;
        return parsed.items;
    }

    test::DemoBackend backend;
    fixtures::OfflineWorld world;
};

TEST_F(OfflineWorldVsService, TheStartUpListsAreTheServicesOwn) {
    EXPECT_EQ(json::ToJsonArray(world.configuracion),
              json::ToJsonArray(Ask<protocol::DatoConfiguracion>({{"functionName", "CargarConfiguracion"}})));
    EXPECT_EQ(json::ToJsonArray(world.idiomas),
              json::ToJsonArray(Ask<protocol::Idioma>({{"functionName", "ObtenerIdiomas"}})));
    EXPECT_EQ(json::ToJsonArray(world.ciudades),
              json::ToJsonArray(Ask<protocol::Ciudad>({{"functionName", "ObtenerCiudades"}})));
    EXPECT_EQ(json::ToJsonArray(world.aventuras),
              json::ToJsonArray(Ask<protocol::DatoAventura>({{"functionName", "ObtenerAventuras"},
                                                             {"ciudad", std::to_string(world.bookingCity)},
                                                             {"idioma", "Spanish"},
                                                             {"IdReserva", ""},
                                                             {"ModoPrueba", "0"}})));
}

TEST_F(OfflineWorldVsService, TheBookingHasTheServicesTeamsWithTheWorldsPlayersInThem) {
    ASSERT_FALSE(world.bookingCode.empty());
    const auto service = Ask<protocol::DataComprobarCodigoReserva>(
        {{"functionName", "ComprobarCodigoReserva"}, {"IdReserva", world.bookingCode}});
    const auto offline = world.Booking(0);
    ASSERT_EQ(offline.size(), service.size());
    for (std::size_t i = 0; i < service.size(); ++i) {
        SCOPED_TRACE(service[i].NombreEquipo);
        EXPECT_EQ(offline[i].id_reserva, service[i].id_reserva);
        EXPECT_EQ(offline[i].NombreEquipo, service[i].NombreEquipo);
        EXPECT_EQ(offline[i].Color, service[i].Color);
        EXPECT_EQ(offline[i].Ciudad, service[i].Ciudad);
        EXPECT_EQ(offline[i].id_aventura, service[i].id_aventura);
        EXPECT_EQ(offline[i].TutorialEnlazado, service[i].TutorialEnlazado);
        EXPECT_EQ(offline[i].JugadoresEquipo, service[i].JugadoresEquipo);
        EXPECT_EQ(offline[i].partidaEmpezada, service[i].partidaEmpezada);
        EXPECT_EQ(offline[i].partidaTerminada, service[i].partidaTerminada);
        EXPECT_EQ(service[i].cuantos, 0);  // a fresh service has no players yet
        EXPECT_LE(offline[i].cuantos, offline[i].JugadoresEquipo);
    }
    // The states need a team the player can still join and one that is full.
    ASSERT_GE(offline.size(), 2u);
    EXPECT_LT(offline[0].cuantos, offline[0].JugadoresEquipo);
    EXPECT_EQ(offline[1].cuantos, offline[1].JugadoresEquipo);
}

}  // namespace
}  // namespace omb

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);  // the package server lives in its event loop
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
