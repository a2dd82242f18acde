/*
 * Draws and drives a showcase of the app's widgets: a sample card, a form, buttons, team chips, a
 * tab bar, a popup and a loading window. RegisterGallery gives the bridge BuildGallery and three
 * prepared scenarios; BuildGallery creates the object tree, and GalleryController::Start finds the
 * widgets by path and attaches the listeners that make them react. The object names are the link
 * between the two halves, so a renamed object must be renamed in the controller's paths as well.
 * The pictures are painted in code.
 */
#include "app/ui/gallery/Gallery.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "engine/loop/Task.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "protocol/Operations.h"

namespace omb::gallery {

namespace {

constexpr int kTabs = 5;
// One selected tab and four others fill the bar exactly: 0.28 + 4 * 0.18 = 1. Changing kTabs or
// one share means adjusting the rest.
constexpr double kSelectedShare = 0.28;
constexpr double kOtherShare = 0.18;

// The name is the object's name under Botonera and so part of the paths Start and SelectTab build;
// the label is the text shown.
struct TabEntry {
    const char* name;
    const char* label;
    const char* icon;  // the view's icon for the tab (its look, not its behaviour)
};
// Position decides the tab number: SelectTab counts from 1, so Aventuras, at index 2, is tab 3.
constexpr std::array<TabEntry, kTabs> kTabEntries{{
    {"Ajustes", "Ajustes", "settings"},
    {"Equipo", "Equipo", "team"},
    {"Aventuras", "Aventuras", "map"},
    {"Ranking", "Ranking", "trophy"},
    {"Biblioteca", "Biblioteca", "book"},
}};

ui::Text& AddText(GameObject& parent, const char* name, const QString& text, double size = 17) {
    auto& t = parent.AddChild(name).AddComponent<ui::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    return t;
}

ui::Button& AddButton(GameObject& parent, const char* name, const QString& label, const QString& style) {
    auto& object = parent.AddChild(name);
    auto& button = object.AddComponent<ui::Button>();
    button.SetStyle(style);
    object.AddComponent<ui::Text>().SetText(label);
    return button;
}

ui::Toggle& AddToggle(GameObject& parent, const char* name, const QString& label, bool on) {
    auto& object = parent.AddChild(name);
    auto& toggle = object.AddComponent<ui::Toggle>();
    // Set without notifying, since this is the starting state and not a change by the user.
    toggle.SetIsOnWithoutNotify(on);
    object.AddComponent<ui::Text>().SetText(label);
    return toggle;
}

}  // namespace

// ---- Pictures ---------------------------------------------------------------------------------

ui::Sprite CityMapPicture() {
    QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 360);
    ground.setColorAt(0, QColor("#F3E7CF"));
    ground.setColorAt(1, QColor("#E9D8B6"));
    // Covers the whole image, whose pixels are uninitialised until painted.
    p.fillRect(image.rect(), ground);
    // Park and river.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#A9D8A0"));
    p.drawRoundedRect(QRectF(40, 210, 170, 110), 26, 26);
    QPainterPath river;
    // Starts and ends 20 pixels outside the 640 wide image, so the round caps of the 38 pixel
    // stroke, 19 in radius, stay out of sight.
    river.moveTo(-20, 110);
    river.cubicTo(160, 40, 300, 190, 660, 120);
    p.setPen(QPen(QColor("#7DB7E8"), 38, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    // Streets.
    p.setPen(QPen(QColor("#FFFFFF"), 16, Qt::SolidLine, Qt::RoundCap));
    // Each street runs past both edges and leans 60 pixels to the left on its way down; the cross
    // streets on the next line climb 50 pixels from left to right.
    for (int x : {110, 270, 430, 560}) p.drawLine(x, -10, x - 60, 380);
    for (int y : {60, 190, 300}) p.drawLine(-10, y + 30, 650, y - 20);
    // Blocks' outlines for some texture.
    p.setPen(QPen(QColor("#D9C59F"), 2));
    for (int i = 0; i < 6; ++i) p.drawRoundedRect(QRectF(300 + i * 48, 220 + (i % 2) * 14, 34, 44), 6, 6);
    // The route, dotted, to the pin.
    QPainterPath route;
    route.moveTo(70, 330);
    route.cubicTo(180, 260, 260, 300, 330, 220);
    // Ends at 470, 120, just above the pin's tip at 470, 130, so the pin painted afterwards covers
    // the end of the route.
    route.cubicTo(380, 165, 430, 170, 470, 120);
    QPen dots(QColor("#FF7A1A"), 9, Qt::DotLine, Qt::RoundCap);
    p.setPen(dots);
    p.drawPath(route);
    // The pin.
    QPainterPath pin;
    pin.moveTo(470, 130);
    pin.cubicTo(445, 95, 430, 80, 430, 58);
    // Half a circle of radius 40 around 470, 58: it starts at 180 degrees, the left side, and the
    // negative sweep runs clockwise over the top to 510, 58, where the right flank begins.
    pin.arcTo(QRectF(430, 18, 80, 80), 180, -180);
    pin.cubicTo(510, 80, 495, 95, 470, 130);
    p.setPen(QPen(QColor("#1B2440"), 5));
    p.setBrush(QColor("#FF7A1A"));
    p.drawPath(pin);
    p.setBrush(QColor("#1B2440"));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(470, 58), 13, 13);
    // The painter has to let go of the image before it is moved into the sprite.
    p.end();
    return ui::MakeSprite(std::move(image));
}

// Takes the English names of languages; a name that matches none of the three tested gets the
// English flag. Later strokes cover earlier ones, so the order of the drawing calls is part of the
// picture.
ui::Sprite FlagPicture(const QString& language) {
    QImage image(72, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (language == QLatin1String("Spanish")) {
        p.fillRect(0, 0, 72, 48, QColor("#C60B1E"));
        p.fillRect(0, 12, 72, 24, QColor("#FFC400"));
    } else if (language == QLatin1String("French")) {
        // The middle third stays the white of the initial fill.
        p.fillRect(0, 0, 24, 48, QColor("#0055A4"));
        p.fillRect(48, 0, 24, 48, QColor("#EF4135"));
    } else if (language == QLatin1String("Basque")) {
        p.fillRect(0, 0, 72, 48, QColor("#D52B1E"));
        p.setPen(QPen(QColor("#009B48"), 8));
        p.drawLine(0, 0, 72, 48);
        p.drawLine(72, 0, 0, 48);
        p.setPen(QPen(Qt::white, 8));
        p.drawLine(36, 0, 36, 48);
        p.drawLine(0, 24, 72, 24);
    } else {  // English
        p.fillRect(0, 0, 72, 48, QColor("#012169"));
        p.setPen(QPen(Qt::white, 10));
        p.drawLine(0, 0, 72, 48);
        p.drawLine(72, 0, 0, 48);
        // Same diagonals, narrower: 4 of red on 10 of white leave a 3 pixel white edge on each
        // side. The upright cross repeats this with 8 on 14.
        p.setPen(QPen(QColor("#C8102E"), 4));
        p.drawLine(0, 0, 72, 48);
        p.drawLine(72, 0, 0, 48);
        p.setPen(QPen(Qt::white, 14));
        p.drawLine(36, 0, 36, 48);
        p.drawLine(0, 24, 72, 24);
        p.setPen(QPen(QColor("#C8102E"), 8));
        p.drawLine(36, 0, 36, 48);
        p.drawLine(0, 24, 72, 24);
    }
    p.end();
    return ui::MakeSprite(std::move(image));
}

// ---- Scene ------------------------------------------------------------------------------------

GameObject& MakeMessagePopup(GameObject& parent, const QString& name) {
    // Created inactive; ShowMessage looks up Titulo, Texto and Imagen by these names, fills them
    // and then activates the popup. The button Cerrar gets its listener in
    // GalleryController::Start.
    auto& popup = parent.AddChild(name.toStdString(), false);
    popup.AddComponent<ui::Panel>().SetColor(QColor(16, 19, 34, 180));
    AddText(popup, "Titulo", {}, 21);
    AddText(popup, "Texto", {});
    popup.AddChild("Imagen").AddComponent<ui::Image>();
    AddButton(popup, "Cerrar", {}, "close");
    return popup;
}

void BuildGallery(Scene& scene) {
    auto& canvas = scene.AddRoot("Canvas");
    canvas.AddComponent<ui::Layout>();

    auto& header = canvas.AddChild("Cabecera");
    AddText(header, "Titulo", "Ombravela", 34);
    AddText(header, "Subtitulo", "Guía de estilo · Español", 15);

    auto& content = canvas.AddChild("Contenido");
    content.AddComponent<ui::ScrollView>();

    auto& card = content.AddChild("Tarjeta");
    auto& picture = card.AddChild("Imagen").AddComponent<ui::Image>();
    picture.SetSprite(CityMapPicture());
    AddText(card, "Titulo", "El secreto de la Catedral", 21);
    AddText(card, "Texto",
            "Sigue las pistas por el Casco Viejo y descubre qué esconde la torre antes que los demás equipos.");
    AddText(card, "Duracion", "90 min", 14);
    AddText(card, "Distancia", "2,4 km", 14);
    auto& progress = card.AddChild("Progreso").AddComponent<ui::Image>();
    // Matches the slider's opening value of 6 out of 10, which drives this bar once Start has
    // connected them.
    progress.SetFillAmount(0.6);
    progress.SetColor(QColor("#FF7A1A"));
    AddText(card, "ProgresoTexto", "Aventura descargada", 14);
    auto& dots = card.AddChild("Puntos");
    for (int i = 0; i < 4; ++i) dots.AddChild("Punto").AddComponent<ui::Toggle>().SetIsOnWithoutNotify(i == 0);

    auto& form = content.AddChild("Formulario");
    auto& user = form.AddChild("Usuario").AddComponent<ui::InputField>();
    user.SetPlaceholder("Tu nombre de jugador");
    user.SetCharacterLimit(20);
    // A second limit, in bytes, beside the 20 characters: in UTF-8 a letter such as ñ takes two
    // bytes, so the two counts can differ.
    user.SetByteLimit(static_cast<int>(protocol::limits::kName));
    auto& password = form.AddChild("Password").AddComponent<ui::InputField>();
    password.SetPlaceholder("Contraseña");
    password.SetContentType(ui::InputField::ContentType::Password);
    password.SetByteLimit(static_cast<int>(protocol::limits::kPassword));
    auto& language = form.AddChild("Idioma").AddComponent<ui::Dropdown>();
    language.AddOptions({{"Español", FlagPicture("Spanish")},
                         {"Euskara", FlagPicture("Basque")},
                         {"English", FlagPicture("English")},
                         {"Français", FlagPicture("French")}});
    AddToggle(form, "Recordar", "Recordarme en este teléfono", true);
    AddToggle(form, "Condiciones", "Acepto los términos y la política de privacidad", true);
    auto& volume = form.AddChild("Volumen");
    auto& slider = volume.AddComponent<ui::Slider>();
    slider.SetMaxValue(10);
    slider.SetValue(6);
    volume.AddComponent<ui::Text>().SetText("Volumen de los avisos");

    AddButton(content, "Entrar", "Entrar", "primary");
    AddButton(content, "Equipos", "Descargar aventura", "secondary");

    auto& teams = content.AddChild("Colores");
    const std::array<std::pair<const char*, const char*>, 4> teamEntries{
        {{"AZUL", "Lobos"}, {"ROJO", "Halcones"}, {"VERDE", "Linces"}, {"AMARILLO", "Abejas"}}};
    for (const auto& [colour, teamName] : teamEntries) {
        auto& chip = teams.AddChild(colour);
        auto& label = chip.AddComponent<ui::Text>();
        label.SetText(teamName);
        label.SetStyle(colour);
    }

    auto& bar = canvas.AddChild("Botonera");
    bar.AddComponent<ui::Layout>();
    bar.AddChild("Resalte").AddComponent<ui::Layout>();
    for (const auto& entry : kTabEntries) {
        auto& tab = bar.AddChild(entry.name);
        tab.AddComponent<ui::Layout>();
        tab.AddComponent<ui::Button>().SetStyle(entry.icon);
        AddText(tab, "Texto", entry.label, 14);
        tab.AddChild("Notif", false).AddComponent<ui::Image>();
    }
    // Two tabs begin with news; SelectTab switches a badge off when its tab is chosen.
    bar.Find("Ranking/Notif")->SetActive(true);
    bar.Find("Biblioteca/Notif")->SetActive(true);

    MakeMessagePopup(canvas, "Cartel");

    auto& loading = canvas.AddChild("Cargando", false);
    AddText(loading, "Titulo", "Descargando aventura", 21);
    AddText(loading, "Texto", "No cierres la app, tardará unos segundos.");
    loading.AddChild("Progreso").AddComponent<ui::Image>().SetFillAmount(0);

    canvas.AddChild("ControladorGaleria").AddComponent<GalleryController>();
}

void RegisterGallery(App& app, QmlBridge& bridge) {
    (void)app;
    bridge.AddScene(kScene, BuildGallery, QUrl(QStringLiteral("qrc:/views/ui/GalleryView.qml")))
        .Scenario("popup",
                  [](App& a) {
                      a.scenes().Load(kScene);
                      // One frame lets the freshly loaded scene start before its controller is
                      // called.
                      a.loop().RunFrames(1);
                      a.scenes()
                          .Find<GalleryController>("ControladorGaleria")
                          ->ShowMessage(
                              "¡Hola, Ane!",
                              "Tu equipo te espera en la Plaza Nueva. Date prisa: los Halcones ya han salido.", true);
                  })
        .Scenario("filled",
                  [](App& a) {
                      a.scenes().Load(kScene);
                      a.scenes().Find<ui::InputField>("Usuario")->SetText("ane_bilbao");
                      a.scenes().Find<ui::InputField>("Password")->SetText("secreto");
                      a.scenes().Find<ui::Dropdown>("Idioma")->SetValue(1);
                      // Start reads this toggle when it sets up Entrar and listens to it
                      // afterwards, so the button ends disabled whichever of the two comes first.
                      a.scenes().Find<ui::Toggle>("Condiciones")->SetIsOn(false);
                      a.scenes().Find<ui::ScrollView>("Contenido")->SetNormalizedPosition(0.0);
                      a.loop().RunFrames(1);
                      a.scenes().Find<GalleryController>("ControladorGaleria")->SelectTab(1);
                  })
        .Scenario("loading", [](App& a) {
            a.scenes().Load(kScene);
            a.loop().RunFrames(1);
            a.scenes().Find<GalleryController>("ControladorGaleria")->StartDownload();
            // About six of the ten steps of 0.25 s, so the window is caught with the bar near 0.6;
            // after some 2.5 s it would have closed.
            a.loop().RunFor(1.5);
        });
}

// ---- Controller -------------------------------------------------------------------------------

GameObject* GalleryController::Find(const char* name) const {
    // Paths are relative to Canvas, and each one asked for has to exist in BuildGallery's tree.
    return gameObject().scene().FindPath(std::string("Canvas/") + name);
}

// The listeners hold plain pointers to widgets of the same scene, so those widgets must not be
// removed while the scene is in use.
void GalleryController::Start() {
    auto* user = Find("Contenido/Formulario/Usuario");
    Find("Contenido/Entrar")->GetComponent<ui::Button>()->onClick.AddListener([this, user] {
        const QString name = user->GetComponent<ui::InputField>()->text().trimmed();
        if (name.isEmpty())
            ShowMessage("Falta tu nombre", "Escribe tu nombre de jugador para entrar.", false);
        else
            ShowMessage("¡Hola, " + name + "!", "Tu equipo te espera en la Plaza Nueva.", true);
    });
    Find("Contenido/Equipos")->GetComponent<ui::Button>()->onClick.AddListener([this] { StartDownload(); });
    Find("Cartel/Cerrar")->GetComponent<ui::Button>()->onClick.AddListener([this] { CloseMessage(); });

    auto* subtitle = Find("Cabecera/Subtitulo")->GetComponent<ui::Text>();
    auto* language = Find("Contenido/Formulario/Idioma")->GetComponent<ui::Dropdown>();
    language->onValueChanged.AddListener([subtitle, language](int) {
        if (const auto* option = language->Selected()) subtitle->SetText("Guía de estilo · " + option->text);
    });
    auto* progress = Find("Contenido/Tarjeta/Progreso")->GetComponent<ui::Image>();
    auto* volume = Find("Contenido/Formulario/Volumen")->GetComponent<ui::Slider>();
    // Scaled by the slider's maximum: a value of 3 out of 10 fills 0.3 of the bar.
    volume->onValueChanged.AddListener(
        [progress, volume](double v) { progress->SetFillAmount(v / volume->maxValue()); });
    auto* enter = Find("Contenido/Entrar")->GetComponent<ui::Button>();
    auto* terms = Find("Contenido/Formulario/Condiciones")->GetComponent<ui::Toggle>();
    // The listener on the next line reports changes only, so the present state has to be applied
    // once by hand.
    enter->SetInteractable(terms->isOn());
    terms->onValueChanged.AddListener([enter](bool on) { enter->SetInteractable(on); });

    for (int i = 0; i < kTabs; ++i) {
        auto* tab = Find((std::string("Botonera/") + kTabEntries[static_cast<std::size_t>(i)].name).c_str());
        tab->GetComponent<ui::Button>()->onClick.AddListener([this, i] { SelectTab(i + 1); });
    }
    SelectTab(selectedTab_);
}

void GalleryController::ShowMessage(const QString& title, const QString& body, bool picture) {
    auto* popup = Find("Cartel");
    popup->Find("Titulo")->GetComponent<ui::Text>()->SetText(title);
    popup->Find("Texto")->GetComponent<ui::Text>()->SetText(body);
    // A null sprite takes away the picture left by an earlier message.
    popup->Find("Imagen")->GetComponent<ui::Image>()->SetSprite(picture ? CityMapPicture() : nullptr);
    popup->SetActive(true);
}

void GalleryController::CloseMessage() {
    Find("Cartel")->SetActive(false);
}

// Expects a tab from 1 to 5. Walks the bar from the left, adding up widths: for tab 3 the edges
// fall at 0, 0.18, 0.36, 0.64, 0.82 and 1, so the wide tab spans 0.36 to 0.64 and the highlight
// gets the same span.
void GalleryController::SelectTab(int tab) {
    selectedTab_ = tab;
    double left = 0;
    for (int i = 1; i <= kTabs; ++i) {
        auto* object = Find((std::string("Botonera/") + kTabEntries[static_cast<std::size_t>(i - 1)].name).c_str());
        const double width = i == tab ? kSelectedShare : kOtherShare;
        auto* layout = object->GetComponent<ui::Layout>();
        layout->SetAnchors({left, 0}, {left + width, 1});
        object->Find("Texto")->SetActive(i == tab);  // only the selected tab shows its label
        if (i == tab) {
            auto* highlight = Find("Botonera/Resalte")->GetComponent<ui::Layout>();
            highlight->SetAnchors({left, 0}, {left + width, 1});
            if (auto* badge = object->Find("Notif")) badge->SetActive(false);  // news seen
        }
        left += width;
    }
}

void GalleryController::StartDownload() {
    auto* loading = Find("Cargando");
    // The window's own active flag marks a download in progress, so a second press does nothing
    // until the first has ended.
    if (loading->activeSelf()) return;
    loading->SetActive(true);
    // The lambda captures nothing because it is a temporary: captures would be gone when the
    // coroutine resumes after the first wait, while parameters are kept in the coroutine's own
    // frame. They are references, so the controller and the window must still exist at each step.
    StartTask([](GalleryController& self, GameObject& window) -> Task<> {
        auto* bar = window.Find("Progreso")->GetComponent<ui::Image>();
        bar->SetFillAmount(0);
        for (int step = 1; step <= 10; ++step) {
            co_await WaitSeconds(0.25);
            bar->SetFillAmount(step / 10.0);
        }
        // Closing the window also lets StartDownload run again; the message then takes its place.
        window.SetActive(false);
        self.ShowMessage("Aventura lista", "Ya puedes jugar sin conexión.", false);
    }(*this, *loading));
}

}  // namespace omb::gallery
