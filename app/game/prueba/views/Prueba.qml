// The trial screen over the game screen, between the character card and the map row: the main
// clue on a paper card, the street selector (a drum of street names with the chosen one in the
// band) or the word board, the clues over it when asked, and the action row with the clue
// button, the validate button filling like a gauge and the reveal button filling over time.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
    id: trial

    OmbNode { id: root; path: "ControladorPrueba" }
    // The trial screen always opens over the game scene; looked at alone (tools), its empty
    // frame is drawn instead of nothing.
    OmbNode { id: game; path: "controlBaseJuego"; optional: true }
    OmbNode { id: screenNode; base: root; path: "Pantalla" }
    OmbNode { id: clueCard; base: screenNode; path: "TarjetaPista" }
    OmbNode { id: mainClue; base: clueCard; path: "PistaPrincipal" }
    OmbNode { id: lines; base: clueCard; path: "PistaMultilinea" }
    OmbNode { id: picture; base: clueCard; path: "ImagenPista" }
    OmbNode { id: picturePhoto; base: picture; path: "Foto" }
    OmbNode { id: pictureCaption; base: picture; path: "Pie" }
    OmbNode { id: large; base: screenNode; path: "FotoAmpliada" }
    OmbNode { id: streets; base: screenNode; path: "PantallaCalles" }
    OmbNode { id: selectorNode; base: streets; path: "Selector" }
    OmbNode { id: content; base: selectorNode; path: "Contenido" }
    OmbNode { id: letters; base: screenNode; path: "PantallaLetras" }
    OmbNode { id: board; base: letters; path: "Tablero" }
    OmbNode { id: clues; base: screenNode; path: "Pistas" }
    OmbNode { id: actions; base: screenNode; path: "Acciones" }
    OmbNode { id: clueButton; base: actions; path: "BotonPista" }
    OmbNode { id: validate; base: actions; path: "Validar" }
    OmbNode { id: gauge; base: validate; path: "Gauge" }
    OmbNode { id: validateButton; base: validate; path: "BotonValidar" }
    OmbNode { id: validateLabel; base: validateButton; path: "Texto" }
    OmbNode { id: right; base: actions; path: "Correcto" }
    OmbNode { id: rightText; base: right; path: "Texto" }
    OmbNode { id: wrong; base: actions; path: "Incorrecto" }
    OmbNode { id: wrongText; base: wrong; path: "Texto" }
    OmbNode { id: reveal; base: actions; path: "BotonMostrarRespuesta" }
    OmbNode { id: revealFill; base: reveal; path: "Relleno" }

    readonly property bool alone: !game.found
    readonly property color paper: "#FBF4E4"
    readonly property color paperEdge: "#E2D3B4"
    readonly property color clueInk: "#3C281E"

    anchors.fill: parent
    visible: screenNode.active || alone

    Column {
        id: stack
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        y: 292
        spacing: Theme.md

        // ---- the main clue ----
        Item {
            width: parent.width
            height: 112
            visible: clueCard.active || trial.alone
            Rectangle {  // drop
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -5
                radius: Theme.radiusLg
                color: Theme.shadow
            }
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusLg
                color: trial.paper
                border.width: Theme.border
                border.color: trial.paperEdge
            }
            Rectangle {  // the seal on the card's corner
                x: Theme.lg
                y: -12
                width: 30
                height: 30
                radius: 15
                color: Theme.accent
                border.width: 3
                border.color: trial.paper
                Icon { anchors.centerIn: parent; name: "eye"; size: 16; color: Theme.ink }
            }
            Text {
                visible: mainClue.active
                anchors.fill: parent
                anchors.margins: Theme.lg
                text: mainClue.text
                textFormat: Text.PlainText
                color: trial.clueInk
                font.family: Theme.displayFamily
                font.pixelSize: 22
                font.weight: Theme.weightBold
                fontSizeMode: Text.Fit
                minimumPixelSize: 12
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Column {
                visible: lines.active
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.lg
                spacing: 2
                Repeater {
                    model: lines.childCount
                    delegate: Text {
                        required property int index
                        OmbNode { id: line; base: lines; childIndex: index; optional: true }
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: line.text
                        textFormat: Text.PlainText
                        color: trial.clueInk
                        font.family: Theme.displayFamily
                        font.weight: Theme.weightBold
                        font.pixelSize: Math.max(10, Math.min(line.fontSize, 22))
                    }
                }
            }
            Row {
                visible: picture.active
                anchors.fill: parent
                anchors.margins: Theme.md
                spacing: Theme.md
                RoundedImage {
                    width: 100
                    height: parent.height
                    source: picturePhoto.sprite
                    maskColor: trial.paper
                }
                Text {
                    width: parent.width - 100 - Theme.md
                    height: parent.height
                    text: pictureCaption.text
                    textFormat: Text.PlainText
                    color: trial.clueInk
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySize
                    font.italic: true
                    wrapMode: Text.WordWrap
                    verticalAlignment: Text.AlignVCenter
                }
            }
            MouseArea { anchors.fill: parent; enabled: picture.active; onClicked: picture.click() }
        }

        // ---- street selector, word board, and the clues over them ----
        Item {
            width: parent.width
            height: 184

            Rectangle {
                anchors.fill: parent
                visible: streets.active || letters.active || trial.alone
                radius: Theme.radiusLg
                color: Theme.night
                border.width: Theme.border
                border.color: Theme.nightRaised
            }

            Item {
                id: drum
                visible: streets.active
                anchors.fill: parent
                anchors.margins: Theme.sm
                anchors.rightMargin: 52
                clip: true

                Rectangle {  // the centre band
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 46
                    radius: Theme.radiusSm
                    color: Theme.accent
                    border.width: Theme.border
                    border.color: Theme.accentPressed
                }
                Repeater {
                    model: content.childCount
                    delegate: Item {
                        id: row
                        required property int index
                        OmbNode { id: rowNode; base: content; childIndex: row.index; optional: true }
                        OmbNode { id: name; base: rowNode; path: "Nombre"; optional: true }
                        readonly property real centreY: drum.height / 2
                            - ((rowNode.offsetMin.y + rowNode.offsetMax.y) / 2 + content.offsetMin.y)
                        readonly property bool chosen: name.style === "streetRowSelected"
                        width: drum.width
                        height: rowNode.offsetMax.y - rowNode.offsetMin.y
                        y: centreY - height / 2
                        opacity: Math.max(0.25, 1 - Math.abs(centreY - drum.height / 2) / drum.height)
                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: Theme.lg
                            anchors.rightMargin: Theme.lg
                            text: name.text
                            textFormat: Text.PlainText
                            color: row.chosen ? Theme.ink : Theme.inkOnNightSoft
                            font.family: Theme.displayFamily
                            font.pixelSize: Math.max(10, Math.min(name.fontSize, row.chosen ? 24 : 20))
                            font.weight: row.chosen ? Theme.weightHeavy : Theme.weightMedium
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
                Rectangle {  // the drum's shading, top and bottom
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "#E01B2440" }
                        GradientStop { position: 0.3; color: "#001B2440" }
                        GradientStop { position: 0.7; color: "#001B2440" }
                        GradientStop { position: 1.0; color: "#E01B2440" }
                    }
                }
                MultiPointTouchArea {
                    anchors.fill: parent
                    maximumTouchPoints: 1
                    mouseEnabled: true
                    touchPoints: [TouchPoint { id: finger }]
                    function send(phase) {
                        selectorNode.touches([{ id: 0, x: finger.x, y: height - finger.y, dx: 0, dy: 0, phase: phase }])
                    }
                    onPressed: send("began")
                    onUpdated: send("moved")
                    onReleased: send("ended")
                }
            }
            Column {
                visible: streets.active
                anchors.right: parent.right
                anchors.rightMargin: Theme.sm
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.sm
                Repeater {
                    model: [["Anterior", "back", 90], ["Siguiente", "back", -90]]
                    delegate: Rectangle {
                        required property var modelData
                        OmbNode { id: arrow; base: streets; path: modelData[0] }
                        width: 40
                        height: 40
                        radius: 20
                        color: Theme.nightRaised
                        Icon {
                            anchors.centerIn: parent
                            name: modelData[1]
                            rotation: modelData[2]
                            color: Theme.inkOnNight
                        }
                        MouseArea { anchors.fill: parent; onClicked: arrow.click() }
                    }
                }
            }

            Loader {
                anchors.fill: parent
                anchors.margins: Theme.sm
                active: letters.active
                visible: letters.active
                source: "qrc:/views/puzzles/palabras/TableroPalabras.qml"
                onLoaded: item.board = board
            }

            // The clues as they come out, on a torn note over the selector.
            Rectangle {
                visible: clues.active
                anchors.fill: parent
                radius: Theme.radiusLg
                color: trial.paper
                border.width: Theme.border
                border.color: Theme.accent
                Column {
                    anchors.fill: parent
                    anchors.margins: Theme.lg
                    spacing: Theme.sm
                    Repeater {
                        model: ["Pista1", "Pista2", "Pista3"]
                        delegate: Row {
                            required property string modelData
                            required property int index
                            OmbNode { id: clue; base: clues; path: modelData }
                            readonly property bool out: clue.textColor.a > 0
                            spacing: Theme.md
                            Rectangle {
                                width: 28
                                height: 28
                                radius: 14
                                color: out ? Theme.accent : Theme.surfaceSunken
                                Text {
                                    anchors.centerIn: parent
                                    text: index + 1
                                    color: out ? Theme.ink : Theme.inkMuted
                                    font.family: Theme.displayFamily
                                    font.weight: Theme.weightBold
                                    font.pixelSize: 16
                                }
                            }
                            Text {
                                width: stack.width - 2 * Theme.lg - 28 - Theme.md
                                text: out ? clue.text.replace(/^\d+ - /, "") : "· · ·"
                                textFormat: Text.PlainText
                                color: out ? clue.textColor : Theme.inkMuted
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.bodySize
                                font.weight: Theme.weightMedium
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }

        // ---- the action row ----
        Item {
            width: parent.width
            height: 64
            visible: actions.active || trial.alone

            // Clues.
            Rectangle {
                visible: clueButton.active
                width: 64
                height: 64
                radius: 32
                color: clues.active ? Theme.accent : Theme.surface
                border.width: Theme.border
                border.color: Theme.lineStrong
                Icon { anchors.centerIn: parent; name: "info"; size: 28; color: Theme.ink }
                MouseArea { anchors.fill: parent; onClicked: clueButton.click() }
            }

            // Validate: the pill fills as the gauge refills and works once full.
            Item {
                visible: validate.active || trial.alone
                x: 76
                width: parent.width - 152
                height: 64
                readonly property bool full: gauge.fillAmount >= 1
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 4
                    radius: height / 2
                    color: "#C2500A"
                }
                Rectangle {
                    id: pill
                    anchors.fill: parent
                    anchors.bottomMargin: 4
                    radius: height / 2
                    color: Theme.surfaceSunken
                    border.width: Theme.border
                    border.color: Theme.lineStrong
                    clip: true
                    Rectangle {
                        width: parent.width * gauge.fillAmount
                        height: parent.height
                        radius: height / 2
                        color: parent.parent.full ? Theme.accent : Theme.accentSoft
                    }
                    Text {
                        anchors.centerIn: parent
                        text: validateLabel.text
                        textFormat: Text.PlainText
                        color: Theme.ink
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.headlineSize
                        font.weight: Theme.weightHeavy
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: validateButton.click() }
            }

            // The verdict in its place.
            Repeater {
                model: [[right, rightText, Theme.success, "check"], [wrong, wrongText, Theme.danger, "close"]]
                delegate: Rectangle {
                    required property var modelData
                    visible: modelData[0].active
                    x: 76
                    width: parent.width - 152
                    height: 60
                    radius: 30
                    color: modelData[2]
                    Row {
                        anchors.centerIn: parent
                        spacing: Theme.sm
                        Icon { name: modelData[3]; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: modelData[1].text
                            textFormat: Text.PlainText
                            color: "#FFFFFF"
                            font.family: Theme.displayFamily
                            font.pixelSize: Theme.headlineSize
                            font.weight: Theme.weightHeavy
                        }
                    }
                }
            }

            // Reveal: a ring that closes over the whole clue time.
            Item {
                visible: reveal.active || trial.alone
                anchors.right: parent.right
                width: 64
                height: 64
                Rectangle {
                    anchors.fill: parent
                    radius: 32
                    color: reveal.interactable ? Theme.accent : Theme.surface
                    border.width: Theme.border
                    border.color: Theme.lineStrong
                }
                Canvas {
                    id: ring
                    anchors.fill: parent
                    property real fill: revealFill.fillAmount
                    onFillChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.lineWidth = 6
                        ctx.strokeStyle = Theme.accentPressed
                        ctx.lineCap = "round"
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, width / 2 - 6, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fill)
                        ctx.stroke()
                    }
                }
                Icon {
                    anchors.centerIn: parent
                    name: reveal.interactable ? "eye" : "lock"
                    size: 26
                    color: Theme.ink
                }
                MouseArea { anchors.fill: parent; onClicked: reveal.click() }
            }
        }
    }

    // The clue picture enlarged.
    RoundedImage {
        visible: large.active
        x: Theme.pageMargin
        y: 292
        width: parent.width - 2 * Theme.pageMargin
        height: 380
        source: large.sprite
        MouseArea { anchors.fill: parent; onClicked: large.click() }
    }
}
