#pragma once
// The jigsaw scenes: the riddle "Puzzle" (on the puzzle contract) and the stand-alone
// "JuegoPuzzle", with their views.

namespace omb {

class App;
class QmlBridge;
class Scene;

void ConstruirPuzzle(Scene& scene);
void ConstruirPuzzleLibre(Scene& scene);
void RegisterJigsawScenes(App& app, QmlBridge& bridge);

}  // namespace omb
