// The start-up windows over the menu, bottom to top: the tutorial request, the loading window
// with the language choice, the notices it leaves, and the city list of the adventures tab.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: view

    TutorialWindow { }
    LoadingWindow { }
    Notices { }
    CityPicker { }
}
