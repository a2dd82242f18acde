// The camera riddle on the real game scene: the picture search ("vuforiaMaster") recognising a
// painted picture through the simulated camera, its give-up timer and hand-over, and the
// 360-degree search with its energy levels, on the virtual clock.

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <opencv2/videoio.hpp>
#include <set>

#include "app/camera/AcertijosSensores.h"
#include "app/camera/ControladorAR.h"
#include "app/camera/ControladorJuego360.h"
#include "app/camera/PantallasCamara.h"
#include "app/camera/SacarFoto.h"
#include "engine/device/sim/SimCameraServices.h"
#include "tests/app/game/JuegoFixture.h"
#include "tests/fixtures/vision/VisionPictures.h"

namespace omb::juegotest {
namespace {

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Opens the step's riddle as arriving does: the stage loads it a few frames later, once the trial
// screen has closed; waits until the object named `objeto` is there, and two frames more.
void AbrirAcertijo(Dispositivo& d, std::string_view objeto) {
    d.base().DirectosAAcertijo();
    for (int i = 0; i < 30 && !d.t.scenes().Find(objeto); ++i) d.Frames(1);
    d.Frames(2);
}

struct OpcionesCamara {
    std::vector<float> niveles{0.25f, 0.5f, 0.75f};
    bool explicacion = false;  // the trial has an "_ExplicacionAcertijo" text
};

// The fixture's adventure rewritten: every record passed through `cambiar`, `extra` entries added
// and `textos` appended to its language file.
QByteArray Reescrito(const OpcionesPaquete& op, const std::function<void(nlohmann::json&)>& cambiar,
                     const std::vector<std::pair<std::string, QByteArray>>& extra = {}, const QByteArray& textos = {}) {
    auto base = Package::OpenBytes(PaqueteAventura(3600, op), "base");
    EXPECT_TRUE(base);
    if (!base) return {};
    PackageWriter writer;
    for (const auto& name : (*base)->EntryNames()) {
        if (name == "package.json") continue;
        auto bytes = (*base)->ReadEntry(name);
        if (name == "textos.csv") bytes->append(textos);
        EXPECT_TRUE(writer.AddEntry(name, *bytes));
    }
    for (const auto& [name, bytes] : extra) EXPECT_TRUE(writer.AddEntry(name, bytes));
    nlohmann::json records = nlohmann::json::array();
    for (const auto& r : (*base)->Records()) {
        nlohmann::json body = r.body;
        body["type"] = r.type;
        body["key"] = r.key;
        cambiar(body);
        records.push_back(std::move(body));
    }
    writer.SetRecords({{"name", "juego"}, {"records", records}});
    auto bytes = writer.Build();
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : QByteArray();
}

// The fixture's adventure with trial 2 (id 102) as a camera riddle: two AR pictures (the hint
// is the first), a panorama and the spot's move levels.
QByteArray PaqueteCamara(const OpcionesCamara& o) {
    OpcionesPaquete camara;
    camara.acertijo2 = kEscenaVuforia;
    return Reescrito(
        camara,
        [&](nlohmann::json& body) {
            if (body["key"] == "p2") {
                body["imagenVuforia"] = "media/fachada.png";
                body["imagen360"] = "media/pano.png";
                body["tiemposMoverObjeto"] = o.niveles;
            }
            if (body["type"] == "AventuraSO")
                body["ImagenesAR"] = {{{"m_Texture", "media/fachada.png"}, {"m_Name", "Fachada"}, {"m_Width", 0.5}},
                                      {{"m_Texture", "media/portal.png"}, {"m_Name", "Portal"}, {"m_Width", 0.3}}};
        },
        {{"media/fachada.png", Png(fixtures::ToQImage(fixtures::PaintedTarget(1)))},
         {"media/portal.png", Png(fixtures::ToQImage(fixtures::PaintedTarget(2)))},
         {"media/pano.png", Png(fixtures::ToQImage(fixtures::PlainTexture(2, 1, 512, 256)))}},
        o.explicacion ? QByteArray("102_ExplicacionAcertijo;The arch is the old gate\n") : QByteArray());
}

// A device at trial 2, its game scene loaded by the test once its devices are in.
Dispositivo::Opciones EnElPaso2() {
    Dispositivo::Opciones o;
    o.paso = 2;
    o.cargar = false;
    return o;
}

// A device at trial 2 with the camera riddle open.
struct Camara {
    device::SimCameras camaras;
    device::SimMotionSensors sensores;
    Dispositivo d{EnElPaso2()};

    explicit Camara(const OpcionesCamara& o = {}, int indicador360 = 0) {
        d.t.app().Provide<device::Cameras>(camaras);
        d.t.app().Provide<device::MotionSensors>(sensores);
        d.t.app().Provide(sensores);  // as the desktop has it: dragging turns it
        d.t.prefs().SetInt("Indicador360", indicador360);
        d.paquetes.UnloadAll();
        auto pkg = Package::OpenBytes(PaqueteCamara(o), "camara");
        EXPECT_TRUE(pkg) << pkg.error();
        if (pkg) d.paquetes.Add(*pkg);
        RegistrarEscenasCamara(d.t.app());
        d.Cargar();
        AbrirAcertijo(d, kObjetoControladorAR);
    }
    ControladorAR* ar() { return d.t.scenes().Find<ControladorAR>(kObjetoControladorAR); }
    ControladorJuego360* j360() {
        auto* o = d.t.scenes().Find(kObjetoControladorJuego);
        return o ? o->GetComponent<ControladorJuego360>() : nullptr;
    }
    // One frame after the recogniser has finished what it was given.
    void FrameReconocido() {
        if (auto* c = ar()) c->EsperarTracker();
        d.Frames(1);
    }
    int Filas(std::string_view tipo) {
        int n = 0;
        for (const auto& f : d.Posted("GuardarEstadistica")) n += Valor(f, "tipo") == tipo;
        return n;
    }
    // Points the phone at the spot, as a player following it would.
    void Apuntar() { sensores.attitude = QQuaternion::rotationTo(QVector3D(0, 0, -1), j360()->DireccionObjetivo()); }
};

TEST(PictureSearch, GiveUpFillsOverTheAutoSolveTimeAndIsPressableOnlyAtItsEnd) {
    Camara c;
    auto* ar = c.ar();
    ASSERT_NE(ar, nullptr);
    EXPECT_EQ(c.Filas("ACERTIJO CARGADO VUFORIA"), 1);
    EXPECT_FLOAT_EQ(ar->botonResolverMaxTime, 300.f);
    c.d.For(150);
    EXPECT_DOUBLE_EQ(ar->botonResolverFill->fillAmount(), 0.5);
    EXPECT_FALSE(ar->botonResolver->interactable());
    c.d.For(149);
    EXPECT_FALSE(ar->botonResolver->interactable());
    c.d.For(1.1);
    EXPECT_TRUE(ar->botonResolver->interactable());
    EXPECT_DOUBLE_EQ(ar->botonResolverFill->fillAmount(), 1.0);
}

TEST(PictureSearch, APictureOfTheListOtherThanTheHintIsRecognisedAndHandsOverOnce) {
    Camara c;
    auto* ar = c.ar();
    ASSERT_NE(ar, nullptr);
    ar->AddImagenes();
    // The street around the camera: no target yet.
    c.camaras.Show(fixtures::ToQImage(fixtures::PlainTexture(1, 4)));
    for (int i = 0; i < 3; ++i) c.FrameReconocido();
    ASSERT_TRUE(ar->trackerIniciado);
    EXPECT_EQ(ar->Objetivos(), (std::vector<QString>{"Fachada", "Portal"}));
    EXPECT_FALSE(ar->bEncontrado);
    // The second picture, not the hint, seen at an angle.
    c.camaras.Show(fixtures::ToQImage(fixtures::SeenInFrame(fixtures::PaintedTarget(2), fixtures::PlainTexture(1, 4),
                                                            {.rollDeg = 15, .tiltYDeg = 30})));
    for (int i = 0; i < 3 && !ar->bEncontrado; ++i) c.FrameReconocido();
    ASSERT_TRUE(ar->bEncontrado);
    EXPECT_FALSE(ar->tiempoVuforia.has_value());
    EXPECT_EQ(ar->particulasReiniciadas, 1);
    // A second picture in the same second changes nothing.
    ar->ImagenEncontrada(QStringLiteral("Fachada"));
    c.d.Frames(2);
    EXPECT_EQ(c.Filas("VUFORIA IMAGEN"), 1);
    c.d.For(1.5);
    EXPECT_TRUE(c.d.t.scenes().IsLoaded(kEscenaVuforia));
    c.d.For(0.7);
    EXPECT_FALSE(c.d.t.scenes().IsLoaded(kEscenaVuforia));
    EXPECT_TRUE(c.d.t.scenes().IsLoaded(kEscenaJuego360));
    EXPECT_EQ(c.Filas("ACERTIJO CARGADO VUFORIA 360"), 1);
    const auto stats = c.d.Posted("GuardarEstadistica");
    const auto row = std::find_if(stats.begin(), stats.end(),
                                  [](const net::Form& f) { return Valor(f, "tipo") == "VUFORIA IMAGEN"; });
    ASSERT_NE(row, stats.end());
    EXPECT_EQ(Valor(*row, "respuesta"), "IMAGEN ENCONTRADA");
    EXPECT_EQ(Valor(*row, "respuesta_auto"), "0");
}

// A short clip as a phone films it: the street first, then the camera turned to the picture.
std::string FilmarClip(const QTemporaryDir& dir, int calle, int cuadro) {
    const std::string file = dir.filePath("clip.avi").toStdString();
    cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, cv::Size(640, 480));
    EXPECT_TRUE(writer.isOpened());
    const cv::Mat fondo = fixtures::PlainTexture(1, 4);
    for (int i = 0; i < calle; ++i) writer.write(fondo);
    const cv::Mat visto = fixtures::SeenInFrame(fixtures::PaintedTarget(1), fondo, {.rollDeg = -10, .tiltXDeg = 20});
    for (int i = 0; i < cuadro; ++i) writer.write(visto);
    return file;
}

TEST(PictureSearch, TheSimulatedCameraPlaysAVideoAndThePictureInItIsRecognised) {
    QTemporaryDir dir;
    const std::string clip = FilmarClip(dir, 4, 4);
    {
        // Frame by frame, one per camera frame, looping; a file that is no video changes nothing.
        device::SimCameras camaras;
        auto stream = camaras.Open("back", 640, 480);
        ASSERT_NE(stream, nullptr);
        stream->Play();
        ASSERT_EQ(camaras.PlayVideo(clip, 2), 8);
        EXPECT_EQ(stream->Width(), 640);
        EXPECT_EQ(stream->Height(), 480);
        const auto numero = stream->FrameNumber();
        const QImage primero = stream->LatestFrame();
        std::vector<bool> iguales;
        for (int i = 0; i < 18; ++i) {
            camaras.Advance();
            iguales.push_back(stream->LatestFrame() == primero);
        }
        EXPECT_EQ(stream->FrameNumber(), numero + 18);
        // Two camera frames per video frame: the street for 8, the picture for 8, the street again.
        for (int i = 0; i < 18; ++i) EXPECT_EQ(iguales[static_cast<std::size_t>(i)], i < 8 || i >= 16) << i;
        EXPECT_EQ(camaras.PlayVideo(dir.filePath("nada.avi").toStdString()), 0);
        QFile texto(dir.filePath("texto.mp4"));
        ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
        texto.write("not a video");
        texto.close();
        EXPECT_EQ(camaras.PlayVideo(texto.fileName().toStdString()), 0);
        camaras.Advance();
        EXPECT_FALSE(stream->LatestFrame().isNull()) << "the clip still plays";
    }
    // The picture search on the game, the camera playing the clip.
    Camara c;
    auto* ar = c.ar();
    ASSERT_NE(ar, nullptr);
    ar->AddImagenes();
    ASSERT_EQ(c.camaras.PlayVideo(clip), 8);
    for (int i = 0; i < 4; ++i) {
        c.FrameReconocido();
        c.camaras.Advance();
    }
    EXPECT_FALSE(ar->bEncontrado) << "the street alone";
    for (int i = 0; i < 4 && !ar->bEncontrado; ++i) {
        c.FrameReconocido();
        c.camaras.Advance();
    }
    EXPECT_TRUE(ar->bEncontrado);
}

TEST(PictureSearch, GivingUpOpensThe360StageAtOnceOrAfterTheExplanationIsClosed) {
    for (bool explicacion : {false, true}) {
        SCOPED_TRACE(explicacion ? "with explanation" : "without explanation");
        OpcionesCamara o;
        o.explicacion = explicacion;
        Camara c(o);
        c.d.For(300.5);
        ASSERT_TRUE(c.ar()->botonResolver->interactable());
        c.ar()->botonResolver->Click();
        // A second press, and the picture recognised in the same moment: nothing more settles.
        c.ar()->botonResolver->Click();
        c.ar()->ImagenEncontrada(QStringLiteral("Fachada"));
        c.d.Frames(3);
        EXPECT_EQ(c.Filas("VUFORIA IMAGEN"), 1);
        EXPECT_EQ(c.d.t.scenes().IsLoaded(kEscenaJuego360), !explicacion);
        if (!explicacion) continue;
        c.d.For(30);
        EXPECT_FALSE(c.d.t.scenes().IsLoaded(kEscenaJuego360)) << "the notice is still open";
        auto popups = c.d.t.scenes().FindAll<CartelExplicacion>();
        ASSERT_EQ(popups.size(), 1u);
        popups[0]->gameObject().Destroy();
        c.d.Frames(3);
        EXPECT_TRUE(c.d.t.scenes().IsLoaded(kEscenaJuego360));
        EXPECT_FALSE(c.d.t.scenes().IsLoaded(kEscenaVuforia));
    }
}

// Opens the 360 stage through the give-up path (no explanation), so it runs as in the game.
void Abrir360(Camara& c) {
    c.d.For(300.5);
    c.ar()->botonResolver->Click();
    c.d.Frames(3);
    ASSERT_NE(c.j360(), nullptr);
}

TEST(Search360, EnergyLevelsMoveTheSpotAtThe50th100th150thAimedFramesAndThe201stSolves) {
    Camara c;
    Abrir360(c);
    auto* j = c.j360();
    // Aiming under the open explanation gathers nothing.
    for (int i = 0; i < 30; ++i) {
        c.Apuntar();
        c.d.Frames(1);
    }
    EXPECT_EQ(j->energy, 0.f);
    c.sensores.attitude = QQuaternion::fromEulerAngles(0, 180, 0) * c.sensores.attitude;  // looking away
    j->CerrarExplicacion();
    c.d.For(1.05);
    int apuntados = 0;
    std::vector<int> movimientos;
    int lleno = 0;
    for (int frame = 0; frame < 2000 && !lleno; ++frame) {
        c.Apuntar();
        const bool contando = j->capturarEnergiaBool;
        const int antes = j->movimientosPequenos + j->movimientosAleatorios;
        c.d.Frames(1);
        if (!contando) continue;
        ++apuntados;
        if (j->movimientosPequenos + j->movimientosAleatorios > antes) movimientos.push_back(apuntados);
        if (j->energy > 1) lleno = apuntados;
    }
    EXPECT_EQ(movimientos, (std::vector<int>{50, 100, 150}));
    EXPECT_EQ(j->movimientosPequenos, 1);
    EXPECT_EQ(lleno, 201);
    EXPECT_TRUE(j->bCapturaHabilitada);
    c.d.Frames(2);
    EXPECT_TRUE(j->conseguidoPanel->activeSelf());
    EXPECT_EQ(c.Filas("VUFORIA 360 CAPTURADO"), 1);
    EXPECT_EQ(c.d.Posted("ActualizaPrueba").size(), 0u);
    c.d.For(2.1);
    EXPECT_EQ(c.d.Posted("ActualizaPrueba").size(), 1u);
}

TEST(Search360, WithoutLevelsTheSpotNeverMovesAndTimeNeverSolvesIt) {
    OpcionesCamara o;
    o.niveles.clear();
    Camara c(o);
    Abrir360(c);
    auto* j = c.j360();
    j->CerrarExplicacion();
    c.d.For(400);  // far past the auto-solve time, never aiming
    EXPECT_FALSE(j->bCapturaHabilitada);
    EXPECT_EQ(c.Filas("VUFORIA 360"), 0);
    const QVector3D antes = j->DireccionObjetivo();
    for (int i = 0; i < 150; ++i) {
        c.Apuntar();
        c.d.Frames(1);
    }
    EXPECT_EQ(j->movimientosPequenos + j->movimientosAleatorios, 0);
    EXPECT_TRUE(qFuzzyCompare(j->DireccionObjetivo(), antes));
    EXPECT_FALSE(j->bCapturaHabilitada);
    EXPECT_EQ(c.Filas("VUFORIA 360"), 0);
}

TEST(Search360, AutoSolveWaitsForTheFirstLevelThenSolvesByTime) {
    Camara c;
    Abrir360(c);
    auto* j = c.j360();
    j->CerrarExplicacion();
    c.d.For(301);
    EXPECT_EQ(c.Filas("VUFORIA 360"), 0) << "the spot has not been reached yet";
    for (int i = 0; i < 60 && !j->bCapturaHabilitada; ++i) {
        c.Apuntar();
        c.d.Frames(1);
    }
    ASSERT_TRUE(j->bCapturaHabilitada);
    c.d.Frames(2);
    EXPECT_EQ(c.Filas("VUFORIA 360"), 1);
    // The stage reports the step once its solved notice has been shown.
    c.d.For(8);
    EXPECT_EQ(c.d.Posted("ActualizaPrueba").size(), 1u);
}

TEST(Search360, TheSettingChoosesPointerOrArrow) {
    for (int valor : {0, 1}) {
        Camara c({}, valor);
        Abrir360(c);
        EXPECT_EQ(c.j360()->indicador->activeSelf(), valor == 0) << valor;
        EXPECT_EQ(c.j360()->flecha->activeSelf(), valor != 0) << valor;
    }
}

TEST(Search360, FloatLevelsAreMetByTheSumsOfTheStep) {
    float e = 0;
    int hits = 0;
    for (int i = 1; i <= 200; ++i) {
        e += ControladorJuego360::kPasoEnergia;
        for (float level : {0.25f, 0.5f, 0.75f}) hits += AproximadamenteIgual(e, level) ? i : 0;
    }
    EXPECT_EQ(hits, 50 + 100 + 150);
    EXPECT_LT(e, 1.f);
}

}  // namespace
}  // namespace omb::juegotest

namespace omb {
namespace {

// The photo scene alone on a headless device with simulated cameras, screen, gallery and share.
struct Foto {
    testing::TestApp t;
    device::SimCameras camaras;
    device::SimMotionSensors sensores;
    device::SimScreenCapture pantalla;
    QTemporaryDir carpeta;
    device::SimPhotoGallery galeria{carpeta.filePath("galeria").toStdString()};
    device::SimShareSheet compartir;

    explicit Foto(std::vector<device::CameraInfo> dispositivos = {{"back", false}, {"front", true}})
        : camaras(std::move(dispositivos)) {
        t.app().Provide<device::Cameras>(camaras);
        t.app().Provide<device::MotionSensors>(sensores);
        t.app().Provide<device::ScreenCapture>(pantalla);
        t.app().Provide<device::PhotoGallery>(galeria);
        t.app().Provide<device::ShareSheet>(compartir);
        camaras.Show(QImage(64, 48, QImage::Format_RGB888));
        pantalla.screen = QImage(390, 844, QImage::Format_RGB888);
        pantalla.screen.fill(Qt::red);
        pantalla.screen.setPixel(0, 0, qRgb(0, 0, 255));  // top-left marks how it was turned
        RegistrarEscenasCamara(t.app());
        t.scenes().Load(kEscenaSacarFoto);
        t.scenes().ApplyPending();
        t.loop().RunFrames(2);
        f().carpetaPrivada = carpeta.filePath("privada");
    }
    SacarFoto& f() { return *t.scenes().Find("SacarFoto")->GetComponent<SacarFoto>(); }
    CamaraSmartphone& cam() { return *t.scenes().Find("CamaraSmartphone")->GetComponent<CamaraSmartphone>(); }
    std::size_t Ficheros() {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta.path().toStdString()))
            n += e.is_regular_file();
        return n;
    }
    void Disparar() {
        f().botonSacarFoto->Click();
        t.loop().RunFrames(2);
    }
};

TEST(SouvenirPhoto, StartsOnTheFrontCameraWhenThePhoneHasNoOther) {
    struct Caso {
        const char* id;
        std::vector<device::CameraInfo> camaras;
        bool frontal;
    };
    const Caso casos[] = {{"both", {{"back", false}, {"front", true}}, false}, {"front only", {{"front", true}}, true}};
    for (const Caso& c : casos) {
        Foto foto(c.camaras);
        EXPECT_TRUE(foto.cam().camAvailable) << c.id;
        EXPECT_EQ(foto.cam().activeCameraDevice.facesUser, c.frontal) << c.id;
    }
    Foto ninguna(std::vector<device::CameraInfo>{});
    EXPECT_FALSE(ninguna.cam().camAvailable);
    EXPECT_TRUE(ninguna.t.log().Contains(LogLevel::Info, "No camera detected"));
}

TEST(SouvenirPhoto, RetakeLeavesNoFileAndTheShotIsTheWholeScreenTurnedAsThePhoneWasHeld) {
    Foto foto;
    foto.Disparar();
    EXPECT_EQ(foto.pantalla.grabs, 1);
    EXPECT_TRUE(foto.f().botonRepetir->gameObject().activeSelf());
    EXPECT_FALSE(foto.f().botonSacarFoto->interactable());
    foto.f().botonRepetir->Click();
    foto.t.loop().RunFrames(2);
    EXPECT_TRUE(foto.f().ss.isNull());
    EXPECT_EQ(foto.Ficheros(), 0u);

    struct Caso {
        device::DeviceOrientation orientacion;
        int ancho, alto;
        QPoint marca;  // where the top-left pixel went
    };
    const Caso casos[] = {{device::DeviceOrientation::Portrait, 390, 844, {0, 0}},
                          {device::DeviceOrientation::LandscapeRight, 844, 390, {843, 0}},
                          {device::DeviceOrientation::LandscapeLeft, 844, 390, {0, 389}}};
    for (const Caso& c : casos) {
        foto.sensores.orientation = c.orientacion;
        foto.Disparar();
        foto.f().botonGuardar->Click();
        foto.t.loop().RunFrames(1);
        const QImage guardada(foto.f().rutaGuardada);
        ASSERT_FALSE(guardada.isNull());
        EXPECT_EQ(guardada.width(), c.ancho);
        EXPECT_EQ(guardada.height(), c.alto);
        EXPECT_EQ(guardada.pixel(c.marca), qRgb(0, 0, 255));
        EXPECT_TRUE(foto.f().mensaje->activeSelf());
        EXPECT_TRUE(QString::fromStdString(foto.galeria.saved.back()).contains("/Ombravela/OMBRAVELA_"));
    }
    // Three photos in the same second: one name, three files, none replaced.
    EXPECT_EQ(foto.galeria.saved.size(), 3u);
    EXPECT_EQ(std::set<std::string>(foto.galeria.saved.begin(), foto.galeria.saved.end()).size(), 3u);
    foto.f().CompartirFoto();
    foto.compartir.Pump();
    ASSERT_EQ(foto.compartir.shared.size(), 1u);
    EXPECT_EQ(foto.compartir.shared[0].subject, "Foto de Recuerdo Ombravela");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(foto.compartir.shared[0].file)));
    EXPECT_TRUE(foto.t.log().Contains(LogLevel::Info, "Share result: Completed, selected app: sim"));
}

TEST(SouvenirPhoto, FileNameIsTheLocalTimeOfSaving) {
    EXPECT_EQ(SacarFoto::NombreFoto(QDateTime(QDate(2024, 3, 5), QTime(17, 8, 9))), "OMBRAVELA_20240305_170809.png");
}

}  // namespace
}  // namespace omb

namespace omb::juegotest {
namespace {

TEST(PhotoRiddle, TwoQuickShutterPressesSettleTheRiddleOnce) {
    device::SimCameras camaras;
    OpcionesPaquete op;
    op.acertijo2 = kEscenaFotoAcertijo;
    Dispositivo::Opciones o = EnElPaso2();
    o.paquete = op;
    Dispositivo d(o);
    d.t.app().Provide<device::Cameras>(camaras);
    RegistrarEscenasCamara(d.t.app());
    d.Cargar();
    AbrirAcertijo(d, "ControladorFoto");
    auto* objeto = d.t.scenes().Find("ControladorFoto");
    ASSERT_NE(objeto, nullptr);
    auto* foto = objeto->GetComponent<CompassPhotoController>();
    ASSERT_NE(foto, nullptr);
    const auto filas = [&](std::string_view tipo) {
        int n = 0;
        for (const auto& f : d.Posted("GuardarEstadistica")) n += Valor(f, "tipo") == tipo;
        return n;
    };
    EXPECT_EQ(filas("ACERTIJO CARGADO TOMAR FOTO"), 1);
    foto->PulsaBotTakePic();
    d.Frames(1);
    EXPECT_FALSE(foto->botonTakePic->gameObject().activeSelf());
    foto->PulsaBotTakePic();  // a second press before the first shot settled
    d.For(0.2);
    EXPECT_EQ(foto->flashes, 2);
    EXPECT_FALSE(foto->superado);
    // Settling reports the step, and the stage closes the riddle's scene in the same frame: from
    // here on the controller is watched through a reference that knows when it is gone.
    const auto ref = RefTo(*foto);
    d.For(3);
    EXPECT_EQ(ref.get(), nullptr) << "the settled riddle's scene is closed";
    EXPECT_EQ(filas("TOMAR FOTO"), 1);
    EXPECT_EQ(d.Posted("ActualizaPrueba").size(), 1u);
}

// A device at trial 2, whose puzzle record is kept and whose `acertijo` names a sensor riddle
// scene: the riddle stage opens that scene as it would any puzzle's.
struct Sensores {
    device::SimMicrophone mic;  // outlives the device: the riddle stops it when its scene closes
    Dispositivo d{EnElPaso2()};
    // Waits for the scene's object `objeto`.
    Sensores(const char* escena, std::string_view objeto, bool conMicrofono = true) {
        if (!conMicrofono) mic.devices.clear();
        d.t.app().Provide<device::Microphone>(mic);
        d.paquetes.UnloadAll();
        auto pkg = Package::OpenBytes(Reescrito({},
                                                [&](nlohmann::json& body) {
                                                    if (body["key"] == "p2") body["acertijo"] = escena;
                                                }),
                                      "sensores");
        EXPECT_TRUE(pkg) << pkg.error();
        if (pkg) d.paquetes.Add(*pkg);
        RegistrarEscenasCamara(d.t.app());
        d.Cargar();
        AbrirAcertijo(d, objeto);
    }
    template <class T>
    T* Acertijo() {
        auto* o = d.t.scenes().Find(kObjetoControladorJuego);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::vector<net::Form> Filas(std::string_view tipo) {
        std::vector<net::Form> filas;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            if (Valor(f, "tipo") == tipo) filas.push_back(f);
        return filas;
    }
};

TEST(SensorRiddles, BlowingClearsTheDustOnTheThousandthLoudFrameAndSolvesTheTrial) {
    Sensores s(kEscenaSoplar, "Microfono");
    auto* soplar = s.Acertijo<AcertijoSoplar>();
    ASSERT_NE(soplar, nullptr) << "the trial's acertijo opened the blowing scene";
    ASSERT_NE(soplar->microfono, nullptr);
    EXPECT_EQ(s.Filas("ACERTIJO CARGADO SOPLAR").size(), 1u);
    EXPECT_FALSE(soplar->sinMicrofono->activeSelf());
    // Breathing at the threshold is not blowing.
    s.mic.Record(0.2f, 64);
    s.d.Frames(30);
    EXPECT_FLOAT_EQ(soplar->microfono->baseAlpha, 1.f);
    EXPECT_FALSE(soplar->viento->gameObject().activeSelf());
    EXPECT_DOUBLE_EQ(soplar->progreso->fillAmount(), 0.0);
    s.mic.Record(0.6f, 64);
    s.d.Frames(500);
    EXPECT_TRUE(soplar->viento->gameObject().activeSelf()) << "the gusts blow while the player does";
    EXPECT_NEAR(soplar->progreso->fillAmount(), 0.5, 1e-3);
    EXPECT_EQ(soplar->textoProgreso->text(), "50%");
    EXPECT_NEAR(soplar->microfono->dustImage->color().alphaF(), 0.5, 2e-3);
    s.d.Frames(499);
    EXPECT_FALSE(soplar->superado) << "999 loud frames leave a trace of dust";
    s.d.Frames(1);
    EXPECT_TRUE(soplar->superado);
    const auto ref = RefTo(*soplar);
    s.d.For(3);
    EXPECT_EQ(ref.get(), nullptr) << "the solved riddle's scene is closed";
    const auto filas = s.Filas("SOPLAR");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(Valor(filas[0], "respuesta_ok"), "1");
    EXPECT_EQ(Valor(filas[0], "respuesta_auto"), "0");
    EXPECT_EQ(s.d.Posted("ActualizaPrueba").size(), 1u);
}

// Another member solved it: the game has the solution shown, which this device does not report.
TEST(SensorRiddles, TheSolutionShownForTheGameClearsTheDustOrWinsWithoutAReport) {
    struct Caso {
        const char* escena;
        const char* objeto;
        const char* tipo;
    };
    for (const Caso& caso :
         {Caso{kEscenaSoplar, "Microfono", "SOPLAR"}, Caso{kEscenaParticulas, "Detector", "PARTICULAS"}}) {
        Sensores s(caso.escena, caso.objeto);
        auto* objeto = s.d.t.scenes().Find(kObjetoControladorJuego);
        ASSERT_NE(objeto, nullptr) << caso.escena;
        auto* acertijo = objeto->GetComponent<puzzles::ControlAcertijo>();
        ASSERT_NE(acertijo, nullptr) << caso.escena;
        bool terminado = false;
        acertijo->StartTask([](puzzles::ControlAcertijo* a, bool* fin) -> Task<> {
            co_await a->Resolver(0.2, false);
            *fin = true;
        }(acertijo, &terminado));
        s.d.For(6);
        ASSERT_TRUE(terminado) << caso.escena << ": the riddle lived through the solution";
        if (auto* soplar = dynamic_cast<AcertijoSoplar*>(acertijo)) {
            EXPECT_LE(soplar->microfono->baseAlpha, 0.f);
        }
        if (auto* particulas = dynamic_cast<AcertijoParticulas*>(acertijo)) {
            EXPECT_TRUE(particulas->detector->won);
        }
        EXPECT_TRUE(s.Filas(caso.tipo).empty()) << caso.escena;
        EXPECT_TRUE(s.d.Posted("ActualizaPrueba").empty()) << caso.escena;
    }
}

TEST(SensorRiddles, WithoutAMicrophoneTheNoticeShowsAndGivingUpIsOpenAtOnce) {
    Sensores s(kEscenaSoplar, "Microfono", false);
    auto* soplar = s.Acertijo<AcertijoSoplar>();
    ASSERT_NE(soplar, nullptr);
    EXPECT_TRUE(soplar->sinMicrofono->activeSelf());
    ASSERT_TRUE(soplar->botonResolver->interactable());
    EXPECT_TRUE(soplar->botonResolver->Click());
    s.d.For(3);
    const auto filas = s.Filas("SOPLAR");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(Valor(filas[0], "respuesta_auto"), "1");
    EXPECT_EQ(Valor(filas[0], "respuesta"), "SUPERADA POR TIEMPO");
}

TEST(SensorRiddles, ASparkThatReachesThePlayerRestartsTheStretchAndADodgedOneDoesNot) {
    Sensores s(kEscenaParticulas, "Detector");
    auto* juego = s.Acertijo<AcertijoParticulas>();
    ASSERT_NE(juego, nullptr) << "the trial's acertijo opened the dodging scene";
    EXPECT_EQ(s.Filas("ACERTIJO CARGADO PARTICULAS").size(), 1u);
    auto* emisor = juego->emisor.get();
    ASSERT_NE(emisor, nullptr);
    emisor->esperaProxima = 1e9;  // only the sparks the test drops
    emisor->particulas.clear();
    s.d.Frames(1);
    const auto esperarCaida = [&] { s.d.For(2.0); };

    // A spark dropped right above the player hits it.
    s.d.Frames(200);
    ASSERT_GT(juego->detector->timer, 15.f);
    emisor->Soltar(emisor->jugadorX, 0.5);
    esperarCaida();
    EXPECT_EQ(emisor->golpes, 1);
    EXPECT_LT(juego->detector->timer, 13.f) << "the stretch restarted at the hit";
    EXPECT_EQ(juego->textoGolpes->text(), "1");

    // One dropped above the player, who walks off (a finger at a fifth of the width) in time.
    emisor->Soltar(emisor->jugadorX, 0.5);
    juego->emisor->superficie->PlayerTouches({{0, 0.2, 0.5, 0, 0, ui::TouchSurface::Phase::Began}});
    esperarCaida();
    EXPECT_NEAR(emisor->jugadorX, 0.2, 1e-9);
    EXPECT_EQ(emisor->golpes, 1) << "dodged";
    EXPECT_TRUE(emisor->particulas.empty()) << "the dodged spark fell off the screen";

    // 900 frames after the hit without another one win the game and solve the trial (the report
    // follows 2 s later and closes the scene: from the win on the riddle is watched by reference).
    EXPECT_FALSE(juego->detector->won);
    const auto ref = RefTo(*juego);
    const float hastaGanar = ParticleDetector::kMeta - juego->detector->timer;
    int frames = 0;
    while (!juego->detector->won && frames < 903) {
        s.d.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(juego->detector->won);
    EXPECT_NEAR(frames, hastaGanar * 10, 3);
    s.d.Frames(1);
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_EQ(ref->progreso->fillAmount(), 1.0);
    EXPECT_EQ(ref->emisor.get(), nullptr) << "the sparks are gone";
    s.d.For(3);
    EXPECT_EQ(ref.get(), nullptr) << "the solved riddle's scene is closed";
    EXPECT_EQ(s.Filas("PARTICULAS").size(), 1u);
    EXPECT_EQ(s.d.Posted("ActualizaPrueba").size(), 1u);
}

}  // namespace
}  // namespace omb::juegotest

namespace omb {
namespace {

TEST(MicrophoneBlowing, OnlyLoudnessAboveThresholdClearsTheDust) {
    device::SimMicrophone mic;  // outlives the app: the controller stops it when the app closes
    testing::TestApp t;
    t.app().Provide<device::Microphone>(mic);
    auto& object = t.scenes().persistent().AddRoot("Polvo");
    auto& dust = object.AddComponent<ui::Image>();
    auto& blow = object.AddComponent<MicroPhoneController>();
    blow.dustImage = &dust;
    t.loop().RunFrames(1);
    ASSERT_TRUE(blow.grabando);
    struct Caso {
        const char* id;
        float nivel;
        int muestras;
        bool sopla;
    };
    const Caso casos[] = {{"fewer samples than a reading", 0.9f, 10, false},
                          {"exactly the threshold", 0.2f, 64, false},
                          {"just above", 0.21f, 64, true},
                          {"quiet", 0.05f, 64, false},
                          {"loud", 0.8f, 64, true}};
    float alpha = 1;
    for (const Caso& c : casos) {
        mic.Record(c.nivel, c.muestras);
        t.loop().RunFrames(1);
        if (c.sopla) alpha -= 0.001f;
        EXPECT_FLOAT_EQ(blow.baseAlpha, alpha) << c.id;
        EXPECT_EQ(blow.fuerzaViento, c.sopla ? 40.f : 0.f) << c.id;
        EXPECT_NEAR(dust.color().alphaF(), alpha, 1e-3) << c.id;
    }
    // The dust only fades: quiet frames never bring it back.
    mic.Record(0, 64);
    t.loop().RunFrames(10);
    EXPECT_FLOAT_EQ(blow.baseAlpha, alpha);
}

TEST(ParticleDodging, AHitAtFrame899RestartsTheCountAndThe900FramesAfterWin) {
    testing::TestApp t;
    auto& object = t.scenes().persistent().AddRoot("Juego");
    auto& emitter = object.AddChild("Particulas");
    auto& text = object.AddComponent<ui::Text>();
    auto& game = object.AddComponent<ParticleDetector>();
    game.part = &emitter;
    game.winText = &text;
    // Frames until the win without a hit.
    int sinGolpe = 0;
    {
        testing::TestApp t2;
        auto& g = t2.scenes().persistent().AddRoot("J").AddComponent<ParticleDetector>();
        while (!g.won && sinGolpe < 2000) {
            t2.loop().RunFrames(1);
            ++sinGolpe;
        }
    }
    // 0.1 per frame up to 90: 900 frames, and a frame or two more, as 32-bit sums of 0.1 fall
    // just short of 90 and the first frame only starts the game.
    EXPECT_GE(sinGolpe, 900);
    EXPECT_LE(sinGolpe, 903);
    t.loop().RunFrames(899);
    EXPECT_FALSE(game.won);
    game.OnParticleCollision();
    t.loop().RunFrames(sinGolpe - 1);
    EXPECT_FALSE(game.won);
    t.loop().RunFrames(1);
    EXPECT_TRUE(game.won);
    EXPECT_EQ(text.text(), "Has ganado!");
    t.loop().RunFrames(1);
    EXPECT_EQ(t.scenes().persistent().FindPath("Juego/Particulas"), nullptr) << "the emitter is gone";
    EXPECT_TRUE(t.log().Contains(LogLevel::Info, "You win!"));
}

}  // namespace
}  // namespace omb

namespace omb::juegotest {
namespace {

TEST(Search360, TheDeveloperOverlayShowsOnlyInTestModeAndItsButtonsTurnSphereTargetAndPointer) {
    for (const int modo : {0, 1}) {
        OpcionesCamara o;
        o.niveles = {};  // nothing moves the spot but the overlay
        Camara c(o);
        c.d.t.prefs().SetInt("ModoPrueba", modo);
        Abrir360(c);
        auto* j = c.j360();
        EXPECT_EQ(j->panelPrueba->activeSelf(), modo == 1) << modo;
        if (modo == 0) continue;
        const auto pulsar = [&](const char* boton) {
            auto* b = j->panelPrueba->Find(boton);
            ASSERT_NE(b, nullptr) << boton;
            EXPECT_TRUE(b->GetComponent<ui::Button>()->Click()) << boton;
            c.d.Frames(1);
        };
        c.sensores.LookAt(30, 10);
        c.d.Frames(1);
        EXPECT_FALSE(j->RayoEnObjetivo());
        pulsar("ObjetivoLookAt");
        EXPECT_TRUE(j->RayoEnObjetivo()) << "the spot is turned into the centre of view";
        c.sensores.LookAt(-50, 0);
        c.d.Frames(1);
        pulsar("Centrar");
        EXPECT_TRUE(qFuzzyCompare(j->target, c.sensores.attitude));
        c.sensores.LookAt(80, 20);
        pulsar("TargetCamera");
        EXPECT_TRUE(qFuzzyCompare(j->target, c.sensores.attitude));
        pulsar("RotarPoco");
        pulsar("Rotar");
        EXPECT_EQ(j->movimientosPequenos, 1);
        EXPECT_EQ(j->movimientosAleatorios, 1);
        const bool puntero = j->indicador->activeSelf();
        pulsar("CambiaIndicador");
        EXPECT_NE(j->indicador->activeSelf(), puntero);
        EXPECT_EQ(j->flecha->activeSelf(), puntero);
        ASSERT_TRUE(c.sensores.GyroscopeEnabled());
        pulsar("Giroscopio");
        EXPECT_FALSE(c.sensores.GyroscopeEnabled());
        EXPECT_TRUE(j->textoPrueba->text().startsWith("Gyro: off")) << j->textoPrueba->text().toStdString();
        EXPECT_TRUE(j->textoPrueba->text().contains("Auto-solve: ")) << j->textoPrueba->text().toStdString();
    }
}

TEST(Search360, DraggingTurnsTheSimulatedPhone) {
    Camara c;
    Abrir360(c);
    auto* j = c.j360();
    c.sensores.LookAt(0, 0);
    c.d.Frames(1);
    const auto arrastre = [&](double dx, double dy) {
        j->superficie->PlayerTouches({{0, 100, 100, dx, dy, ui::TouchSurface::Phase::Moved}});
        c.d.Frames(1);
        return c.sensores.attitude.toEulerAngles();
    };
    const QVector3D e = arrastre(100, 0);  // 100 px to the right: the view turns 15° to the left
    EXPECT_NEAR(e.y(), 15, 0.01);
    EXPECT_NEAR(e.x(), 0, 0.01);
    EXPECT_NEAR(arrastre(0, 1000).x(), 85, 0.01) << "never past looking straight up";
    EXPECT_TRUE(qFuzzyCompare(j->camara, c.sensores.attitude));
}

}  // namespace
}  // namespace omb::juegotest

namespace omb::juegotest {
namespace {

// The demo adventure's camera trial, played as a team would: the camera sees the mural, the 360
// search follows, the player keeps the spot in view until the bar is full.
TEST(DemoCameraTrial, SolvedByRecognisingTheMuralAndFindingTheSpot) {
    auto demo = Package::OpenFile(OMB_DEMO_PACKAGE);
    ASSERT_TRUE(demo) << demo.error();
    device::SimCameras camaras;
    device::SimMotionSensors sensores;
    Dispositivo::Opciones o;
    o.paso = 4;  // the linear route's fourth trial: Plaza de la Trinidad
    o.ruta = "Z";
    o.cargar = false;
    Dispositivo d(o);
    d.t.app().Provide<device::Cameras>(camaras);
    d.t.app().Provide<device::MotionSensors>(sensores);
    d.paquetes.UnloadAll();
    d.paquetes.Add(*demo);
    RegistrarEscenasCamara(d.t.app());
    d.Cargar();
    AbrirAcertijo(d, kObjetoControladorAR);
    auto* ar = d.t.scenes().Find<ControladorAR>(kObjetoControladorAR);
    ASSERT_NE(ar, nullptr) << "the demo's trial opens the picture search";
    ar->AddImagenes();

    // The mural on a wall, seen from the side and a little below.
    auto mural = (*demo)->Image("media/ar_mural.png");
    ASSERT_TRUE(mural);
    camaras.Show(fixtures::OnAWall(*mural));
    for (int i = 0; i < 4 && !ar->bEncontrado; ++i) {
        ar->EsperarTracker();
        d.Frames(1);
    }
    ASSERT_TRUE(ar->bEncontrado) << "the mural was not recognised";
    d.For(2.2);
    auto* object = d.t.scenes().Find(kObjetoControladorJuego);
    auto* j = object ? object->GetComponent<ControladorJuego360>() : nullptr;
    ASSERT_NE(j, nullptr);
    j->CerrarExplicacion();
    d.For(1.1);
    for (int i = 0; i < 2000 && !j->resuelto; ++i) {
        sensores.attitude = QQuaternion::rotationTo(QVector3D(0, 0, -1), j->DireccionObjetivo());
        d.Frames(1);
    }
    ASSERT_TRUE(j->resuelto);
    d.For(2.5);
    int reconocida = 0, porTiempo = 0;
    for (const auto& f : d.Posted("GuardarEstadistica")) {
        reconocida += Valor(f, "tipo") == "VUFORIA IMAGEN" && Valor(f, "respuesta") == "IMAGEN ENCONTRADA";
        porTiempo += Valor(f, "respuesta") == "SUPERADA POR TIEMPO";
    }
    EXPECT_EQ(reconocida, 1);
    EXPECT_EQ(porTiempo, 0);
    EXPECT_GE(d.Posted("ActualizaPrueba").size() + d.Posted("EstadoQuiz").size(), 1u);
}

}  // namespace
}  // namespace omb::juegotest
