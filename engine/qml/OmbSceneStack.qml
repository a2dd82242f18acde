// The views of the open scenes, bottom first, each filling the stack. A scene without a
// registered view draws nothing; a view stays loaded for as long as its scene is open.
import QtQuick
import Ombravela.Engine

Item {
    id: stack

    readonly property int count: OmbApp.openScenes.count

    Repeater {
        model: OmbApp.openScenes
        delegate: Loader {
            required property int index
            required property string sceneName
            required property url view

            objectName: "view:" + sceneName
            width: stack.width
            height: stack.height
            z: index
            source: view
        }
    }
}
