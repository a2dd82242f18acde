// The account side of the menu under the start-up windows: the settings and team tabs' screens,
// the main menu's header and tab bar over them, and the booking page over the whole menu.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: middle

    AccountLogin { objectName: "login" }
    AccountTeam { objectName: "team" }
    AccountHeader { objectName: "header" }
    AccountTabBar { objectName: "tabBar" }
    AccountBooking { anchors.fill: parent }
}
