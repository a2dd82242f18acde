// View of the "menuPrincipal" scene: the panels bottom to top, as the scene stacks them.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "start"
import "account"
import "launch"

Item {
    id: view

    ScreenBackground { anchors.fill: parent }

    // The start-up side draws the carousel, the city list and the windows over the menu; the
    // account side draws the main menu's bars, the login, team and booking screens and popups.
    StartBottom { anchors.fill: parent }
    AccountMiddle { anchors.fill: parent }
    StartTop { anchors.fill: parent }
    LaunchLayer { anchors.fill: parent }
    AccountTop { anchors.fill: parent }
}
