// The developer panel, shown in developer mode: a "DEV" chip that unfolds the tools sheet:
// switches, location readings, a preference setter, the preference list and any scene by name.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: dev

    OmbNode { id: holder; path: "canvasPrincipal/DevMode" }
    OmbNode { id: panel; base: holder; path: "panelDesarrollo" }
    OmbNode { id: chip; base: panel; path: "botonPlegar" }
    OmbNode { id: chipLabel; base: chip; path: "Texto" }
    OmbNode { id: sheet; base: panel; path: "hoja" }
    OmbNode { id: title; base: sheet; path: "Titulo" }
    OmbNode { id: key; base: sheet; path: "textoClave" }
    OmbNode { id: value; base: sheet; path: "campoValor" }
    OmbNode { id: keyHint; base: key; path: "Placeholder" }
    OmbNode { id: valueHint; base: value; path: "Placeholder" }
    OmbNode { id: scenes; base: sheet; path: "dropdownVentanas" }
    OmbNode { id: geoPanel; base: sheet; path: "panelGeoloc" }
    OmbNode { id: geoText; base: geoPanel; path: "txtDataGeoloc" }
    OmbNode { id: devText; path: "canvasPrincipal/mensajeErrorDev" }
    OmbNode { id: prefs; base: panel; path: "panelListaPrefs" }
    OmbNode { id: prefsTitle; base: prefs; path: "Titulo" }
    OmbNode { id: prefsText; base: prefs; path: "scrollRect/texto" }

    objectName: "devPanel"
    anchors.fill: parent


    Rectangle {
        id: chipItem
        objectName: "devChip"
        visible: panel.active
        anchors.right: parent.right
        anchors.rightMargin: 72
        y: 27
        width: chipRow.implicitWidth + 2 * Theme.md
        height: 34
        radius: 17
        color: sheet.active ? Theme.accent : Theme.night
        border.width: 2
        border.color: Theme.accent
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: Theme.xs
            Icon { name: "settings"; size: 16; color: sheet.active ? Theme.ink : Theme.accent; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: chipLabel.text
                color: sheet.active ? Theme.ink : Theme.inkOnNight
                font.family: Theme.fontFamily
                font.pixelSize: Theme.captionSize
                font.weight: Theme.weightHeavy
                font.letterSpacing: 1.5
            }
        }
        MouseArea { anchors.fill: parent; onClicked: chip.click() }
    }

    Rectangle {
        id: tools
        objectName: "devSheet"
        visible: sheet.active
        y: 72
        height: parent.height - y - Theme.tabBarHeight - Theme.sm
        x: Theme.md
        width: parent.width - 2 * Theme.md
        radius: Theme.radiusLg
        color: Theme.night
        border.width: 1
        border.color: Theme.nightRaised
        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.margins: Theme.lg
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: column
                width: parent.width
                spacing: Theme.md
                Text {
                    text: title.text
                    color: Theme.inkOnNight
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.headlineSize
                    font.weight: Theme.weightHeavy
                }
                Grid {
                    columns: 2
                    width: parent.width
                    columnSpacing: Theme.md
                    rowSpacing: 0
                    Repeater {
                        model: ["CheckGPSActivado", "CheckAutoRefrescarMensaje", "CheckFueraLimites", "CheckModoPrueba"]
                        delegate: ToggleSwitch {
                            id: sw
                            required property string modelData
                            OmbNode { id: swNode; base: sheet; path: sw.modelData }
                            OmbNode { id: swLabel; base: swNode; path: "Texto" }
                            node: swNode
                            onNight: true
                            width: (column.width - Theme.md) / 2
                            text: swLabel.text
                            font.pixelSize: Theme.captionSize
                        }
                    }
                }
                Row {
                    width: parent.width
                    spacing: Theme.sm
                    Repeater {
                        model: ["botonGPSStart", "botonGPSStop", "botonGPSVer"]
                        delegate: NodeButton {
                            required property string modelData
                            width: (column.width - 2 * Theme.sm) / 3
                            base: sheet
                            path: modelData
                            kind: "secondary"
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: Math.max(84, readout.implicitHeight + 2 * Theme.md)
                    radius: Theme.radiusSm
                    color: "#0F1530"
                    border.width: 1
                    border.color: Theme.nightRaised
                    Text {
                        id: readout
                        x: Theme.md
                        y: Theme.md
                        width: parent.width - 2 * Theme.md
                        text: devText.text.length > 0 ? devText.text.trim() : "—"
                        color: "#9BE7A8"
                        wrapMode: Text.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: Theme.tinySize + 1
                    }
                }
                Row {
                    width: parent.width
                    spacing: Theme.sm
                    FormField { width: column.width * 0.46; node: key; placeholder: keyHint.text }
                    FormField { width: column.width * 0.24; node: value; placeholder: valueHint.text }
                    NodeButton { width: column.width * 0.30 - 2 * Theme.sm; base: sheet; path: "botonGuardarPref" }
                }
                Row {
                    width: parent.width
                    spacing: Theme.sm
                    NodeButton { width: (column.width - Theme.sm) / 2; base: sheet; path: "botonListarPrefs"; kind: "secondary" }
                    NodeButton { width: (column.width - Theme.sm) / 2; base: sheet; path: "botonLimpiarPrefs"; kind: "danger" }
                }
                Row {
                    width: parent.width
                    spacing: Theme.sm
                    PictureDropdown { width: column.width * 0.66; node: scenes }
                    NodeButton { width: column.width * 0.34 - Theme.sm; base: sheet; path: "botonAbrirVentana" }
                }
                NodeButton { width: parent.width; base: sheet; path: "botonGeoloc"; kind: "secondary" }
                Text {
                    width: parent.width
                    visible: geoPanel.active
                    text: geoText.text
                    color: "#9BE7A8"
                    wrapMode: Text.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: Theme.tinySize + 1
                }
            }
        }
    }

    Rectangle {
        objectName: "devPrefs"
        visible: prefs.active
        anchors.fill: tools
        radius: Theme.radiusLg
        color: Theme.night
        MouseArea { anchors.fill: parent }
        Text {
            id: prefsHeading
            x: Theme.lg
            y: Theme.lg
            text: prefsTitle.text
            color: Theme.inkOnNight
            font.family: Theme.displayFamily
            font.pixelSize: Theme.headlineSize
            font.weight: Theme.weightHeavy
        }
        Flickable {
            anchors.top: prefsHeading.bottom
            anchors.topMargin: Theme.md
            anchors.bottom: prefsClose.top
            anchors.bottomMargin: Theme.md
            x: Theme.lg
            width: parent.width - 2 * Theme.lg
            contentHeight: prefsBody.implicitHeight
            clip: true
            Text {
                id: prefsBody
                width: parent.width
                text: prefsText.text
                color: "#9BE7A8"
                wrapMode: Text.WrapAnywhere
                font.family: "monospace"
                font.pixelSize: Theme.tinySize + 1
            }
        }
        NodeButton {
            id: prefsClose
            x: Theme.lg
            width: parent.width - 2 * Theme.lg
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lg
            base: prefs
            path: "botonCerrar"
        }
    }
}
