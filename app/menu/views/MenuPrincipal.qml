// View of the "menuPrincipal" scene: the screens bottom to top, as the scene stacks them.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "adventures"
import "booking"
import "cities"
import "hub"
import "login"
import "startup"
import "teams"
import "launch"
import "results"
import "devmode"

Item {
    id: view

    ScreenBackground { anchors.fill: parent }

    // The adventures tab: the carousel of cards and its city button.
    AdventureList { anchors.fill: parent }

    // The settings and team tabs' screens, the main menu's header and tab bar over them, and the
    // booking page over the whole menu.
    LoginScreen { objectName: "login" }
    TeamScreen { objectName: "team" }
    MenuHeader { objectName: "header" }
    MenuTabBar { objectName: "tabBar" }
    DevHiddenControl { }
    BookingScreen { anchors.fill: parent }

    // The windows over the menu: the tutorial request, the loading window with the language
    // choice, the notices it leaves, and the city list of the adventures tab.
    Item {
        anchors.fill: parent
        TutorialWindow { }
        LoadingWindow { }
        Notices { }
        CityPicker { }
    }

    // The game launch: the scheduled-game window, the ready check and the countdown.
    LaunchLayer { anchors.fill: parent }

    // The frequently asked questions and the developer panel.
    QuestionsScreen { }
    DevPanel { }

    // Dialogs, popups and the developer strip over everything.
    MenuOverlays { anchors.fill: parent }
}
