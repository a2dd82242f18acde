#pragma once
// "UiGallery": a small real scene that shows every shared component of the visual style bound
// to real ui nodes, driven by a real controller. It is the reference other screens copy from and
// the proof that QML draws nodes and forwards input to them. Reachable with
// `ombravela --scene UiGallery`; the render tool and the QML smoke test pick it up like any scene.

#include <QString>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class GameObject;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::gallery {

inline constexpr const char* kScene = "UiGallery";

void RegisterGallery(App& app, QmlBridge& bridge);
void BuildGallery(Scene& scene);

// Template: a message popup under `parent` (Titulo, Texto, Imagen, Cerrar), hidden.
GameObject& MakeMessagePopup(GameObject& parent, const QString& name);

// The gallery's screen controller, on "Canvas" as "ControladorGaleria".
class GalleryController : public Component {
public:
    // Opens the popup with a title, a body and, optionally, the illustration.
    void ShowMessage(const QString& title, const QString& body, bool picture);
    void CloseMessage();
    // Lays the five tabs out as the main menu does: the selected one 0.28 of the bar, the others 0.18.
    void SelectTab(int tab);
    int selectedTab() const { return selectedTab_; }
    // Shows the download window and fills its bar over a few seconds of app time.
    void StartDownload();

protected:
    void Start() override;

private:
    GameObject* Find(const char* name) const;
    int selectedTab_ = 3;
};

// The pictures the gallery uses (drawn in code so the scene needs no files).
ui::Sprite CityMapPicture();
ui::Sprite FlagPicture(const QString& language);

}  // namespace omb::gallery
