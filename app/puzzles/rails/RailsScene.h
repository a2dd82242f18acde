#pragma once
// The rails scene (`RailGrid`, `Rails`, `Wagon`) and its editing mode (`inEditor`, the scene
// "EditorRailes", opened from the developer panel): obstacles, the finish, the wagon and rails are
// placed by tapping cells with a tool, and "Guardar" writes the level as a records file the pack
// tool checks. The run only logs "You win".

#include <memory>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/BoardScene.h"
#include "app/puzzles/rails/Rails.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::rails {

inline constexpr const char* kEscenaRailes = "JuegoRailes";
inline constexpr const char* kEscenaEditor = "EditorRailes";
inline constexpr const char* kArchivoEditor = "package.json";
inline constexpr int kCeldasBandeja = 4;  // the tray right of the grid the rails slide into

// Where the editing mode saves (one per app); without it, the app's data folder.
struct CarpetaEditor {
    std::string path;
};

class Rails;

class RailGrid : public Component {
public:
    enum class Herramienta { Ninguna, Obstaculo, Meta, Vagon, Derecha, Arriba, Izquierda, Abajo };

    RailGrid(NivelRailes nivel, bool editor) : level(std::move(nivel)), inEditor(editor) {}
    NivelRailes level;
    bool inEditor;
    Ref<ui::Layout> tablero;
    Ref<ui::TouchSurface> superficie;
    GameObject* container = nullptr;  // the parent of the drawn rails
    Ref<ui::Layout> wagon;
    Ref<ui::Layout> finish;
    GameObject* obstaculos = nullptr;
    Ref<ui::Text> estado;  // the editor's last save
    Ref<ui::Text> victoria;

    TableroRailes* board() const { return board_.get(); }
    double AnchoLienzo() const { return (level.ancho + kCeldasBandeja) * level.cellSize; }
    double AltoLienzo() const { return level.alto * level.cellSize; }

    void hint();
    void SolvePuzzle();
    void startGame();
    void Elegir(Herramienta h) { herramienta_ = h; }
    // Writes the edited level as a records file; the file's path, or empty (logged) when it failed.
    std::string Guardar();

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Pintar();
    void Dibujar();
    std::unique_ptr<TableroRailes> board_;
    Herramienta herramienta_ = Herramienta::Ninguna;
    std::size_t dibujados_ = 0;
    std::size_t obstaculosDibujados_ = 0;
};

class Rails : public Component {
public:
    explicit Rails(int indice) : index(indice) {}
    int index;
};

class Wagon : public Component {};

void ConstruirEscenaRailes(Scene& scene);
void ConstruirEditorRailes(Scene& scene);
void RegisterRailsScenes(App& app, QmlBridge& bridge);

}  // namespace omb::rails
