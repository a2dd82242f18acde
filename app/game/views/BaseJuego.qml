// The game screen: the clock band on top with its penalty pill, the trial's character card, the
// quiz, the start card, and the map row at the bottom; the map behind everything when open.
// Draws the scene's nodes only: what the controller shows, hides and colours.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "qrc:/views/menu/common"
import "qrc:/views/map"
import "qrc:/views/game/posiciones"

Rectangle {
    id: screen

    OmbNode { id: canvas; path: "Canvas" }
    OmbNode { id: mapCamera; base: canvas; path: "CamaraMapa" }
    OmbNode { id: mapBackground; base: mapCamera; path: "FondoMapa" }
    OmbNode { id: main; base: canvas; path: "PantallaPrincipal" }
    OmbNode { id: clock; base: main; path: "BarraReloj/Reloj" }
    OmbNode { id: penalty; base: main; path: "BarraReloj/Penalizacion" }
    OmbNode { id: sign; base: penalty; path: "Signo" }
    OmbNode { id: characters; base: main; path: "PanelPersonajes" }
    OmbNode { id: photo; base: characters; path: "Foto" }
    OmbNode { id: characterName; base: characters; path: "Nombre" }
    OmbNode { id: quizNode; base: main; path: "PanelQuiz" }
    OmbNode { id: clueButton; base: main; path: "PistasAcertijo/BotonPistas" }
    OmbNode { id: clueFill; base: clueButton; path: "Relleno" }
    OmbNode { id: clueFrame; base: clueButton; path: "MarcoAviso" }
    OmbNode { id: cluePanel; base: main; path: "PistasAcertijo/PanelPista" }
    OmbNode { id: clueText; base: cluePanel; path: "TextoPista1" }
    OmbNode { id: mapButton; base: main; path: "BotonesMapa/BotonMapa" }
    OmbNode { id: gauge; base: mapButton; path: "Gauge" }
    OmbNode { id: frame; base: mapButton; path: "Marco" }
    OmbNode { id: centre; base: main; path: "BotonesMapa/BotonCentrar" }
    OmbNode { id: distance; base: main; path: "BotonesMapa/BotonDistancia" }
    OmbNode { id: distanceText; base: distance; path: "Distancia" }
    OmbNode { id: library; base: main; path: "NotBiblio" }
    OmbNode { id: startCard; base: canvas; path: "CartelInicio" }
    OmbNode { id: startTitle; base: startCard; path: "Titulo" }
    OmbNode { id: startSubtitle; base: startCard; path: "Subtitulo" }
    OmbNode { id: startPicture; base: startCard; path: "Imagen" }
    OmbNode { id: video; base: canvas; path: "CamaraVideo" }
    OmbNode { id: popups; base: canvas; path: "CapaCarteles" }
    OmbNode { id: positions; base: main; path: "PosicionesEquipos" }
    OmbNode { id: helps; base: canvas; path: "Ayudas" }
    OmbNode { id: gpsPanel; base: canvas; path: "AvisoGPS" }
    OmbNode { id: cameraPanel; base: canvas; path: "AvisoCamara" }
    OmbNode { id: guide; base: canvas; path: "AyudaTutorial" }

    anchors.fill: parent
    color: Theme.page

    // The map when open: its background (the map view draws over it).
    Rectangle {
        anchors.fill: parent
        visible: mapCamera.active
        color: mapBackground.color
    }

    // The city map over it: tiles or the drawn plan, the route, the markers; the fingers move it.
    CityMap {
        anchors.fill: parent
        visible: mapCamera.active
        path: "Canvas/CamaraMapa/Mapa/MapsOmbravela"
    }

    // Street grid behind the page when the map is closed, as on the menu's header.
    ScreenBackground {
        visible: !mapCamera.active
        headerHeight: clockBand.height + Theme.xl
    }

    // ---- clock band ----
    Rectangle {
        id: clockBand
        width: parent.width
        height: 112
        color: Theme.night
        visible: main.active

        Row {
            id: digits
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -8
            spacing: 2
            Repeater {
                // Left to right as the design lays them out: hours, colon, minutes, colon, seconds.
                model: ["D5", "D4", "DosPuntos0", "D3", "D2", "DosPuntos1", "D1", "D0"]
                delegate: Text {
                    required property string modelData
                    OmbNode { id: digit; base: clock; path: modelData }
                    width: modelData.indexOf("DosPuntos") === 0 ? 16 : 34
                    horizontalAlignment: Text.AlignHCenter
                    text: digit.text
                    color: digit.textColor
                    font.family: Theme.displayFamily
                    font.pixelSize: 52
                    font.weight: Theme.weightHeavy
                }
            }
        }
    }

    // The penalty or bonus just received, in a pill under the clock.
    Rectangle {
        id: penaltyPill
        visible: penalty.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: clockBand.height - height / 2
        height: 40
        width: penaltyRow.width + 2 * Theme.lg
        radius: height / 2
        color: sign.text === "-" ? Theme.dangerSoft : Theme.successSoft
        border.width: Theme.border
        border.color: sign.textColor
        Row {
            id: penaltyRow
            anchors.centerIn: parent
            spacing: 1
            Repeater {
                model: ["Signo", "D5", "D4", "DosPuntos0", "D3", "D2", "DosPuntos1", "D1", "D0"]
                delegate: Text {
                    required property string modelData
                    OmbNode { id: part; base: penalty; path: modelData }
                    text: part.text
                    color: part.textColor
                    font.family: Theme.displayFamily
                    font.pixelSize: 22
                    font.weight: Theme.weightBold
                }
            }
        }
    }

    // ---- the trial's character ----
    Card {
        visible: characters.active
        x: Theme.pageMargin
        y: positionsBar.visible ? positionsBar.y + positionsBar.height + Theme.lg : clockBand.height + Theme.xxl
        width: parent.width - 2 * Theme.pageMargin
        Row {
            spacing: Theme.lg
            RoundedImage {
                width: 84
                height: 84
                source: photo.sprite
            }
            // The clue card lies over the lower half of this card, so the name keeps to one
            // line above it: long names are set smaller, and only cut as a last resort.
            Heading {
                width: screen.width - 2 * Theme.pageMargin - 84 - 3 * Theme.lg
                height: 40
                y: 2
                text: characterName.text
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 15
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // ---- quiz ----
    QuizPanel {
        quiz: quizNode
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.bottom: mapRow.top
        anchors.bottomMargin: Theme.lg
    }

    // ---- the riddle's text clue: its button fills, then rings; the panel shows the clue ----
    Item {
        visible: clueButton.active
        anchors.right: parent.right
        anchors.rightMargin: Theme.pageMargin
        anchors.bottom: mapRow.top
        anchors.bottomMargin: Theme.md
        width: 68
        height: 68
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: clueButton.interactable ? Theme.warning : Theme.surface
            border.width: clueFrame.active ? 5 : Theme.border
            border.color: clueFrame.active ? Theme.accent : Theme.line
            Text {
                anchors.centerIn: parent
                text: "?"
                color: Theme.ink
                font.family: Theme.displayFamily
                font.pixelSize: 34
                font.weight: Theme.weightHeavy
            }
        }
        Canvas {
            anchors.fill: parent
            property real fill: clueFill.fillAmount
            onFillChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 5
                ctx.strokeStyle = Theme.accent
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 3, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fill)
                ctx.stroke()
            }
        }
        TapHandler { onTapped: clueButton.click() }
    }
    Card {
        visible: cluePanel.active
        x: Theme.pageMargin
        width: parent.width - 2 * Theme.pageMargin
        anchors.bottom: mapRow.top
        anchors.bottomMargin: 68 + 2 * Theme.md
        Column {
            width: parent.width
            spacing: Theme.sm
            Caption { text: "?"; strong: true }
            BodyText { width: parent.width; text: clueText.text; wrapMode: Text.WordWrap }
        }
    }

    // ---- the map row ----
    Item {
        id: mapRow
        visible: main.active
        width: parent.width
        height: 96
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.lg

        Rectangle {  // centre the map on the target again
            visible: centre.active
            anchors.left: parent.left
            anchors.leftMargin: Theme.pageMargin
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.touch
            height: Theme.touch
            radius: width / 2
            color: Theme.surface
            border.color: Theme.line
            Icon { anchors.centerIn: parent; name: "pin"; size: 24 }
            TapHandler { onTapped: centre.click() }
        }

        // The map button with the riddle's map-clue countdown as a ring around it.
        Item {
            visible: mapButton.active
            anchors.centerIn: parent
            width: 84
            height: 84
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: mapButton.interactable ? Theme.accent : Theme.disabled
                border.width: frame.active ? 5 : 0
                border.color: Theme.warning
                Icon {
                    anchors.centerIn: parent
                    name: "map"
                    size: 36
                    color: Theme.ink
                }
            }
            Canvas {
                id: ring
                visible: gauge.active
                anchors.fill: parent
                property real fill: gauge.fillAmount
                onFillChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 6
                    ctx.strokeStyle = Theme.night
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, width / 2 - 3, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fill)
                    ctx.stroke()
                }
            }
            TapHandler { onTapped: mapButton.click() }
        }

        Rectangle {
            visible: distance.active && distanceText.text !== ""
            anchors.right: parent.right
            anchors.rightMargin: Theme.pageMargin
            anchors.verticalCenter: parent.verticalCenter
            height: Theme.touch
            width: Math.max(Theme.touch * 1.6, distanceLabel.implicitWidth + 2 * Theme.md)
            radius: height / 2
            color: Theme.surface
            border.color: Theme.line
            Caption {
                id: distanceLabel
                anchors.centerIn: parent
                strong: true
                text: distanceText.text
            }
        }
    }

    Badge {
        visible: library.active
        anchors.right: parent.right
        anchors.rightMargin: Theme.pageMargin
        y: clockBand.height + Theme.md
    }

    // ---- start card ----
    Rectangle {
        anchors.fill: parent
        visible: startCard.active
        color: Theme.scrim
        Card {
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.pageMargin
            Column {
                width: parent.width
                spacing: Theme.md
                RoundedImage {
                    visible: startPicture.sprite != ""
                    width: parent.width
                    height: width * 0.6
                    source: startPicture.sprite
                }
                Heading { width: parent.width; text: startTitle.text; wrapMode: Text.WordWrap }
                BodyText { width: parent.width; text: startSubtitle.text }
            }
        }
    }

    // A video plays full screen.
    Rectangle {
        anchors.fill: parent
        visible: video.active
        color: "black"
        Icon { anchors.centerIn: parent; name: "play"; size: 56; color: Theme.inkOnNightSoft }
    }

    // ---- the teams' positions, under the clock ----
    PositionsBar {
        id: positionsBar
        node: positions
        visible: positions.active && !mapCamera.active
        x: Theme.pageMargin
        y: clockBand.height + Theme.xl
        width: parent.width - 2 * Theme.pageMargin
    }

    HelpBubbles { anchors.fill: parent; node: helps }

    GuideBubble { anchors.fill: parent; node: guide; visible: main.active && !mapCamera.active }

    MessageLayer { host: popups }

    PermissionPanel { node: gpsPanel; icon: "pin" }
    PermissionPanel { node: cameraPanel; icon: "camera" }
}
