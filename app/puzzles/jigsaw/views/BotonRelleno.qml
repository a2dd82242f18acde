// A button whose fill child "Relleno" shows how far it has recharged.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: holder
    property string path
    height: button.height
    OmbNode { id: fill; path: holder.path + "/Relleno" }
    NodeButton { id: button; path: holder.path; width: parent.width }
    Rectangle {
        anchors { left: button.left; bottom: button.bottom; leftMargin: 10; bottomMargin: 4 }
        width: (button.width - 20) * fill.fillAmount; height: 4; radius: 2
        color: fill.fillAmount >= 1 ? "#1E7D3A" : "#FF7A1A"
    }
}
