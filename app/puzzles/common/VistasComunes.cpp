// The ring and gauge views are QML components only (resources of this library); this unit gives
// the library its one object file.
namespace omb::puzzles {
int VistasComunesEnlazadas() {
    return 1;
}
}  // namespace omb::puzzles
