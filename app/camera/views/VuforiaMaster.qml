// The camera search: the live camera full screen, a viewfinder, the picture to look for in a
// card at the top, the give-up button filling at the bottom, and the opening explanation.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: screen
    anchors.fill: parent

    OmbNode { id: canvas; path: "CanvasPrincipalVuforia" }
    OmbNode { id: feed; base: canvas; path: "FondoCamara" }
    OmbNode { id: marks; base: canvas; path: "MarcasFotoEsquinas" }
    OmbNode { id: search; base: canvas; path: "BuscarImagenMensaje" }
    OmbNode { id: searchText; base: search; path: "Texto" }
    OmbNode { id: hint; base: canvas; path: "ImagePista" }
    OmbNode { id: giveUp; base: canvas; path: "BotonResolver" }
    OmbNode { id: giveUpFill; base: giveUp; path: "Fill" }
    OmbNode { id: intro; base: canvas; path: "PanelMensajeInicial" }
    OmbNode { id: introTitle; base: intro; path: "Titulo" }
    OmbNode { id: introText; base: intro; path: "Texto" }
    OmbNode { id: found; base: canvas; path: "ParticulasEncontrado" }
    OmbNode { id: dev; base: canvas; path: "PanelPrueba" }

    Rectangle { anchors.fill: parent; color: "#0B0F1A" }
    Image {
        anchors.fill: parent
        source: feed.sprite
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        cache: false
    }
    // Darker edges, so the viewfinder and the cards read over any street.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#A0000000" }
            GradientStop { position: 0.25; color: "#00000000" }
            GradientStop { position: 0.75; color: "#00000000" }
            GradientStop { position: 1.0; color: "#B0000000" }
        }
    }

    // Viewfinder corners.
    Item {
        id: finder
        visible: marks.active
        x: parent.width * 0.1
        width: parent.width * 0.8
        y: parent.height * 0.25
        height: parent.height * 0.45
        Repeater {
            model: 4
            delegate: Item {
                required property int index
                width: 54
                height: 54
                x: index % 2 ? finder.width - width : 0
                y: index < 2 ? 0 : finder.height - height
                Rectangle { width: parent.width; height: 6; radius: 3; color: found.active ? Theme.success : "#FFFFFF"
                            y: index < 2 ? 0 : parent.height - height }
                Rectangle { width: 6; height: parent.height; radius: 3; color: found.active ? Theme.success : "#FFFFFF"
                            x: index % 2 ? parent.width - width : 0 }
            }
        }
        Rectangle {
            visible: found.active
            anchors.centerIn: parent
            width: 120; height: 120; radius: 60
            color: Theme.success
            Icon { anchors.centerIn: parent; name: "check"; color: "#FFFFFF" }
        }
    }

    // What to look for.
    Card {
        visible: search.active
        x: Theme.pageMargin
        y: 52
        width: parent.width - 2 * Theme.pageMargin
        height: 128
        Row {
            anchors.fill: parent
            anchors.margins: Theme.md
            spacing: Theme.lg
            RoundedImage {
                visible: hint.active
                width: 104
                height: 104
                source: hint.sprite
            }
            Column {
                width: parent.width - 120
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.xs
                Caption { text: "AR" }
                Heading { level: 3; width: parent.width; text: searchText.text; wrapMode: Text.WordWrap }
            }
        }
    }

    // Give up, filling while the auto-solve time runs.
    Item {
        visible: giveUp.active
        x: parent.width * 0.2
        width: parent.width * 0.6
        y: parent.height - 112
        height: 60
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "#66000000"
            border.color: "#FFFFFF"
            border.width: 2
        }
        Rectangle {
            x: 3; y: 3
            height: parent.height - 6
            width: Math.max(height, (parent.width - 6) * giveUpFill.fillAmount)
            radius: height / 2
            color: giveUp.interactable ? Theme.accent : "#80FF7A1A"
        }
        Text {
            anchors.centerIn: parent
            text: giveUpLabel.text
            color: "#FFFFFF"
            font.family: Theme.displayFamily
            font.pixelSize: Theme.labelSize
            font.weight: Theme.weightBold
        }
        OmbNode { id: giveUpLabel; base: giveUp; path: "Texto" }
        MouseArea { anchors.fill: parent; enabled: giveUp.interactable; onClicked: giveUp.click() }
    }

    // Opening explanation.
    Rectangle { anchors.fill: parent; color: Theme.scrim; visible: intro.active }
    Card {
        visible: intro.active
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.verticalCenter: parent.verticalCenter
        height: introColumn.height + 2 * Theme.xl
        Column {
            id: introColumn
            x: Theme.xl
            y: Theme.xl
            width: parent.width - 2 * Theme.xl
            spacing: Theme.lg
            Rectangle {
                width: 72; height: 72; radius: 36
                color: Theme.accentSoft
                anchors.horizontalCenter: parent.horizontalCenter
                Icon { anchors.centerIn: parent; name: "camera"; color: Theme.accentPressed }
            }
            Heading { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: introTitle.text; wrapMode: Text.WordWrap }
            BodyText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: introText.text; wrapMode: Text.WordWrap }
            NodeButton { width: parent.width; base: intro; path: "BotonEmpezar" }
        }
    }

    // Developer overlay, 100 px in from the edges.
    Rectangle {
        visible: dev.active
        anchors.fill: parent
        anchors.margins: 100
        color: "#CC1B2440"
        Column {
            anchors.centerIn: parent
            spacing: Theme.lg
            Repeater {
                model: [["CapturarAR", "CapturarAR"], ["BorrarObjeto", "borrar objeto"], ["AutoFocus", "AutoFocus"]]
                delegate: Rectangle {
                    required property var modelData
                    OmbNode { id: devButton; base: dev; path: modelData[0] }
                    width: 180; height: 64; radius: 8
                    color: Theme.nightRaised
                    Text { anchors.centerIn: parent; text: modelData[1]; color: "#FFFFFF"; font.pixelSize: 20 }
                    MouseArea { anchors.fill: parent; onClicked: devButton.click() }
                }
            }
        }
    }
}
