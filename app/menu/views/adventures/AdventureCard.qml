// One adventure card of the carousel, bound to its card object ("BloqueAventura"): header picture
// with the duration and the page arrows, title, place with the map link, difficulty marks and
// feature icons with their explanation, then either the description with the booking buttons or
// the game controls, and the card's own notices over its lower part.
import QtQuick
import Ombravela.Engine
import Ombravela.Ui
import "../common"
import "../results"

Item {
    id: card

    required property OmbNode node
    readonly property bool compact: height < 560

    OmbNode { id: datos; base: card.node; path: "panelDatos" }
    OmbNode { id: picture; base: datos; path: "ImagenCabecera" }
    OmbNode { id: title; base: datos; path: "Titulo" }
    OmbNode { id: place; base: datos; path: "Lugar" }
    OmbNode { id: mapButton; base: datos; path: "botonMapa" }
    OmbNode { id: difficulty; base: datos; path: "Dificultad" }
    OmbNode { id: duration; base: datos; path: "Duracion" }
    OmbNode { id: icons; base: datos; path: "panelIconos" }
    OmbNode { id: prev; base: datos; path: "FlechaPrev" }
    OmbNode { id: next; base: datos; path: "FlechaNext" }

    OmbNode { id: info; base: card.node; path: "panelInformacion" }
    OmbNode { id: descriptionScroll; base: info; path: "scrollDescripcion" }
    OmbNode { id: description; base: descriptionScroll; path: "Descripcion" }
    OmbNode { id: book; base: info; path: "botonReservar" }
    OmbNode { id: enterCode; base: info; path: "botonIntroducirCodigo" }
    OmbNode { id: previousGame; base: info; path: "botonPartidaAnterior" }
    OmbNode { id: code; base: info; path: "CodigoReserva" }

    OmbNode { id: game; base: card.node; path: "panelPrincipal" }
    OmbNode { id: gameProgress; base: game; path: "imageCargando" }
    OmbNode { id: gameStatus; base: game; path: "textoCarga" }
    OmbNode { id: download; base: game; path: "botonDownload" }
    OmbNode { id: start; base: game; path: "botonIniciar" }
    OmbNode { id: gameCode; base: game; path: "CodigoReservaEnPrincipal" }

    OmbNode { id: previous; base: card.node; path: "panelPartidaAnterior" }
    OmbNode { id: bookAgain; base: previous; path: "botonReservarAnterior" }
    OmbNode { id: loading; base: card.node; path: "panelLoading" }
    OmbNode { id: codePanel; base: card.node; path: "panelCodigoReservaTarjeta" }
    OmbNode { id: codeText; base: codePanel; path: "Texto" }
    OmbNode { id: goToCode; base: codePanel; path: "botonIrACodigo" }
    OmbNode { id: closeCode; base: codePanel; path: "botonCerrar" }
    OmbNode { id: minigame; base: card.node; path: "panelIrAMiniJuego" }
    OmbNode { id: minigameText; base: minigame; path: "Texto" }
    OmbNode { id: goToTutorial; base: minigame; path: "botonIrTutorial" }
    OmbNode { id: late; base: card.node; path: "panelFueraDeHora"; optional: true }
    OmbNode { id: lateTitle; base: late; path: "Titulo"; optional: true }
    OmbNode { id: lateText; base: late; path: "Texto"; optional: true }
    OmbNode { id: lateClose; base: late; path: "botonCerrar"; optional: true }
    OmbNode { id: tutorialPending; base: card.node; path: "panelMiniJuegoPendiente"; optional: true }
    OmbNode { id: tutorialPendingText; base: tutorialPending; path: "Texto"; optional: true }
    OmbNode { id: tutorialPendingClose; base: tutorialPending; path: "botonCerrar"; optional: true }
    OmbNode { id: tutorialPlaying; base: card.node; path: "panelMiniJuegoJugandose"; optional: true }
    OmbNode { id: tutorialPlayingText; base: tutorialPlaying; path: "Texto"; optional: true }
    OmbNode { id: tutorialPlayingClose; base: tutorialPlaying; path: "botonCerrar"; optional: true }

    // The icon whose explanation is up (null: none) and where its centre is in the card.
    property Item bubbleIcon: null
    readonly property real bubbleX: bubbleIcon ? top.x + iconRow.x + bubbleIcon.x + bubbleIcon.width / 2 : 0
    property string bubbleText: ""

    visible: node.active

    // Lifted white card.
    Rectangle {
        anchors.fill: face
        anchors.topMargin: 6
        anchors.bottomMargin: -7
        radius: face.radius
        color: Theme.shadow
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: Theme.radiusLg + 4
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    Column {
        id: top
        x: 10
        y: 10
        width: card.width - 20
        spacing: card.compact ? Theme.sm : Theme.md
        visible: datos.active

        // Header picture with the duration, the page arrows and the map link.
        Item {
            id: header
            width: parent.width
            height: Math.round(Math.min(card.height * (card.compact ? 0.27 : 0.3), width * 0.56))

            RoundedImage {
                anchors.fill: parent
                radius: Theme.radiusLg - 4
                source: picture.sprite.toString().startsWith("image:") ? picture.sprite : ""
                placeholderColor: Theme.nightRaised
            }
            Rectangle {  // duration
                x: Theme.md
                y: Theme.md
                height: 34
                width: durationRow.implicitWidth + 2 * Theme.md
                radius: height / 2
                color: Theme.surface
                visible: duration.text !== ""
                Row {
                    id: durationRow
                    anchors.centerIn: parent
                    spacing: Theme.xs + 2
                    Icon { name: "clock"; size: 18; stroke: 2.6; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: duration.text
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.captionSize + 1
                        font.weight: Theme.weightHeavy
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            MapChip {
                objectName: "cardMap"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Theme.md
                node: mapButton
            }
            IconButton {
                objectName: "cardPrev"
                anchors.left: parent.left
                anchors.leftMargin: Theme.sm
                anchors.verticalCenter: parent.verticalCenter
                node: prev
                visible: prev.active && prev.interactable
                iconName: "chevronLeft"
                kind: "filled"
            }
            IconButton {
                objectName: "cardNext"
                anchors.right: parent.right
                anchors.rightMargin: Theme.sm
                anchors.verticalCenter: parent.verticalCenter
                node: next
                visible: next.active && next.interactable
                iconName: "chevronRight"
                kind: "filled"
            }
        }

        Column {
            width: parent.width
            leftPadding: Theme.sm
            rightPadding: Theme.sm
            spacing: Theme.xs
            Heading {
                width: parent.width - 2 * Theme.sm
                level: 2
                text: title.text
                font.pixelSize: card.compact ? Theme.headlineSize + 1 : Theme.headlineSize + 3
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                spacing: Theme.xs + 2
                visible: place.text !== ""
                Icon { name: "pin"; size: 18; stroke: 2.4; color: Theme.accentPressed; anchors.verticalCenter: parent.verticalCenter }
                Caption {
                    width: Math.min(implicitWidth, top.width - 2 * Theme.sm - 24)
                    text: place.text
                    strong: true
                    font.pixelSize: Theme.captionSize + 1
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        // Difficulty on the left, the features on the right.
        Item {
            id: facts
            width: parent.width
            height: 48

            Row {
                x: Theme.sm
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.sm
                visible: difficulty.active
                Pictogram { name: "mountain"; size: 22; color: Theme.inkSoft; anchors.verticalCenter: parent.verticalCenter }
                Row {
                    spacing: 4
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: difficulty.childCount
                        delegate: Rectangle {
                            id: mark
                            required property int index
                            OmbNode { id: markNode; base: difficulty; childIndex: mark.index }
                            // The design lights a mark white and leaves the rest grey.
                            readonly property bool lit: markNode.color.r > 0.8 && markNode.color.g > 0.8
                            visible: markNode.active
                            width: 10
                            height: 12 + index * 3.5
                            radius: 3
                            anchors.bottom: parent.bottom
                            color: lit ? Theme.accent : Theme.surfaceSunken
                            border.width: lit ? 0 : 1
                            border.color: Theme.line
                        }
                    }
                }
            }
            Item {  // the icon row, placed as the card's controller lays it out
                id: iconRow
                x: parent.width / 2
                width: parent.width / 2
                height: parent.height
                visible: icons.active
                Repeater {
                    model: icons.childCount
                    delegate: OmbPlaced {
                        id: placed
                        required property int index
                        node: iconNode
                        OmbNode { id: iconNode; base: icons; childIndex: placed.index }
                        OmbNode { id: bubble; base: iconNode; path: "Cartel"; optional: true }
                        OmbNode { id: bubbleLabel; base: bubble; path: "TextoCartel"; optional: true }
                        readonly property string source: iconNode.sprite.toString()
                        readonly property bool explained: bubble.found && bubble.active
                        function report() {
                            if (explained) {
                                card.bubbleIcon = placed
                                card.bubbleText = Qt.binding(() => bubbleLabel.text)
                            } else if (card.bubbleIcon === placed) {
                                card.bubbleIcon = null
                            }
                        }
                        onExplainedChanged: report()
                        Component.onCompleted: report()
                        Component.onDestruction: if (card.bubbleIcon === placed) card.bubbleIcon = null

                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: placed.explained ? Theme.night : Theme.accentSoft
                            border.width: 2
                            border.color: placed.explained ? Theme.night : "#FFC79A"
                            Pictogram {
                                anchors.centerIn: parent
                                size: 24
                                stroke: 2.3
                                color: placed.explained ? Theme.inkOnNight : Theme.ink
                                name: placed.source.endsWith("multiidioma") ? "globe"
                                    : placed.source.endsWith("audio") ? "audio"
                                    : placed.source.endsWith("perro") ? "dog"
                                    : placed.source.endsWith("escaleras") ? "stairs" : "star"
                            }
                            TapHandler { onTapped: iconNode.click() }
                        }
                    }
                }
            }
        }
    }

    // The lower part: description and booking, or the game controls, or the booking again.
    Item {
        id: lower
        x: Theme.lg + 2
        width: card.width - 2 * x
        anchors.top: top.bottom
        anchors.topMargin: card.compact ? Theme.xs : Theme.sm
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.lg

        // The description stays above the game controls too.
        Item {
            anchors.fill: parent
            visible: info.active || game.active

            Flickable {
                id: scroller
                objectName: "cardDescription"
                anchors.top: parent.top
                height: Math.max(0, parent.height - (info.active ? infoButtons.height : gameControls.height) - Theme.md)
                width: parent.width
                contentWidth: width
                contentHeight: descriptionText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                visible: descriptionScroll.active || game.active
                readonly property real range: Math.max(0, contentHeight - height)
                contentY: (1 - descriptionScroll.normalizedPosition) * range
                onMovementEnded: descriptionScroll.scrollTo(range > 0 ? 1 - contentY / range : 1)
                BodyText {
                    id: descriptionText
                    width: scroller.width
                    soft: true
                    text: description.text
                    font.pixelSize: card.compact ? Theme.bodySize - 2 : Theme.bodySize - 1
                }
            }
            Rectangle {  // fades the description out where it is cut
                anchors.left: scroller.left
                anchors.right: scroller.right
                anchors.bottom: scroller.bottom
                height: 22
                visible: scroller.range > 0 && scroller.contentY < scroller.range - 1
                gradient: Gradient {
                    GradientStop { position: 0; color: "#00FFFFFF" }
                    GradientStop { position: 1; color: Theme.surface }
                }
            }

            Column {
                id: infoButtons
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: Theme.sm
                visible: info.active
                CodeBadge {
                    objectName: "cardCode"
                    width: parent.width
                    node: code
                }
                NodeButton {
                    objectName: "cardBook"
                    width: parent.width
                    node: book
                    iconName: "star"
                }
                NodeButton {
                    width: parent.width
                    node: previousGame
                    iconName: "trophy"
                }
                NodeButton {
                    objectName: "cardEnterCode"
                    width: parent.width
                    node: enterCode
                    kind: "secondary"
                    compact: true
                    iconName: "lock"
                }
            }
        }

        Column {  // the game: package progress, download or start
            id: gameControls
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: Theme.md
            visible: game.active
            FillBar {  // while the package comes, or why it did not; gone once the game can start
                width: parent.width
                value: gameProgress.fillAmount
                label: gameStatus.text
                visible: gameProgress.active && !start.active
            }
            NodeButton { width: parent.width; node: download; iconName: "chevronDown" }
            NodeButton { width: parent.width; node: start; iconName: "play" }
            CodeBadge { width: parent.width; node: gameCode }
        }

        NodeButton {
            anchors.bottom: parent.bottom
            width: parent.width
            node: bookAgain
            visible: previous.active && bookAgain.active
            iconName: "star"
        }

        CardNotice {
            anchors.fill: parent
            node: codePanel
            message: codeText.text
            first: goToCode
            second: closeCode
            pictogram: "ticket"
        }
        CardNotice {
            anchors.fill: parent
            node: minigame
            message: minigameText.text
            first: goToTutorial
            pictogram: "compass"
        }
        CardNotice {
            objectName: "cardTooLate"
            anchors.fill: parent
            node: late.found ? late : null
            heading: lateTitle.text
            message: lateText.text
            second: lateClose
            pictogram: "clock"
            warning: true
        }
        CardNotice {
            anchors.fill: parent
            node: tutorialPending.found ? tutorialPending : null
            message: tutorialPendingText.text
            second: tutorialPendingClose
            pictogram: "compass"
        }
        CardNotice {
            anchors.fill: parent
            node: tutorialPlaying.found ? tutorialPlaying : null
            message: tutorialPlayingText.text
            second: tutorialPlayingClose
            pictogram: "compass"
        }
    }

    // The explanation of the icon the player holds.
    Item {
        id: bubbleBox
        visible: card.bubbleIcon !== null && datos.active
        readonly property real wanted: Math.min(card.width - 2 * Theme.md, bubbleLabelText.implicitWidth + 2 * Theme.lg)
        width: wanted
        height: bubbleLabelText.height + 2 * Theme.md
        x: Math.max(Theme.md, Math.min(card.width - width - Theme.md, card.bubbleX - width / 2))
        y: top.y + facts.y - height - 4
        z: 10
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusSm + 2
            color: Theme.night
        }
        Rectangle {  // the pointer towards the icon
            width: 14
            height: 14
            rotation: 45
            color: Theme.night
            x: card.bubbleX - bubbleBox.x - width / 2
            y: parent.height - height / 2 - 2
        }
        Text {
            id: bubbleLabelText
            x: Theme.lg
            width: bubbleBox.wanted - 2 * Theme.lg
            anchors.verticalCenter: parent.verticalCenter
            text: card.bubbleText
            color: Theme.inkOnNight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.captionSize + 1
            font.weight: Theme.weightBold
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // The ranking and library tabs' faces of the card.
    RankingPanel { cardNode: card.node }
    LibraryPanel { cardNode: card.node }

    // Waiting for the card's status.
    Rectangle {
        anchors.fill: face
        radius: face.radius
        color: "#E6FFFFFF"
        visible: loading.active
        Spinner { anchors.centerIn: parent; size: 56 }
        TapHandler {}  // nothing under it takes presses meanwhile
    }
}
