// The shared look of every screen. Outdoors first: dark ink on light surfaces, a single bright
// action colour, large type and touch targets. Views use these names instead of literal values.
pragma Singleton
import QtQuick

QtObject {
    // ---- Colours ----------------------------------------------------------------------------
    readonly property color page: "#F6F2EA"          // screen background
    readonly property color surface: "#FFFFFF"       // cards, fields
    readonly property color surfaceSunken: "#EDE7DB" // tracks, pressed rows
    readonly property color night: "#1B2440"         // headers, tab bar, dark cards
    readonly property color nightRaised: "#27325A"
    readonly property color ink: "#14161F"           // main text (18:1 on surface)
    readonly property color inkSoft: "#454B5C"       // secondary text (8:1)
    readonly property color inkMuted: "#656B7C"      // captions, placeholders (5:1)
    readonly property color inkOnNight: "#FFFFFF"
    readonly property color inkOnNightSoft: "#C9CFE4"
    readonly property color line: "#D8D1C3"
    readonly property color lineStrong: "#1B2440"
    readonly property color accent: "#FF7A1A"        // the action colour; text on it is ink
    readonly property color accentPressed: "#E4650C"
    readonly property color accentSoft: "#FFE3CC"
    readonly property color focus: "#2F6BFF"
    readonly property color success: "#1E7D3A"
    readonly property color successSoft: "#DDF3E3"
    readonly property color danger: "#C62828"
    readonly property color dangerSoft: "#FBE0DE"
    readonly property color warning: "#F2B705"
    readonly property color badge: "#E5232F"
    readonly property color scrim: "#C40E1222"        // behind modals
    readonly property color shadow: "#1C101322"
    readonly property color disabled: "#B9B4AA"
    readonly property color inkDisabled: "#6F6A62"

    // Team colours by name, as the game names them (callers pass the name the backend gives).
    readonly property color azul: Qt.rgba(67 / 255, 136 / 255, 230 / 255, 1)
    readonly property color azulOscuro: Qt.rgba(23 / 255, 110 / 255, 229 / 255, 1)
    readonly property color rojo: Qt.rgba(216 / 255, 43 / 255, 24 / 255, 1)
    readonly property color rojoOscuro: Qt.rgba(188 / 255, 28 / 255, 10 / 255, 1)
    readonly property color verde: Qt.rgba(34 / 255, 178 / 255, 65 / 255, 1)
    readonly property color verdeOscuro: Qt.rgba(8 / 255, 132 / 255, 35 / 255, 1)
    readonly property color amarillo: Qt.rgba(225 / 255, 198 / 255, 29 / 255, 1)
    readonly property color amarilloOscuro: Qt.rgba(197 / 255, 169 / 255, 0, 1)
    readonly property var teamColors: ({
        "AZUL": azul, "AZUL OSCURO": azulOscuro,
        "ROJO": rojo, "ROJO OSCURO": rojoOscuro,
        "VERDE": verde, "VERDE OSCURO": verdeOscuro,
        "AMARILLO": amarillo, "AMARILLO OSCURO": amarilloOscuro
    })
    // Text that reads on a team colour: yellow teams take ink, the others white.
    function onTeam(name) {
        return String(name).indexOf("AMARILLO") === 0 ? ink : "#FFFFFF"
    }

    // ---- Type -------------------------------------------------------------------------------
    readonly property string fontFamily: "Manrope"
    readonly property string displayFamily: "League Spartan"
    readonly property int displaySize: 34   // screen titles, big numbers
    readonly property int titleSize: 26
    readonly property int headlineSize: 21
    readonly property int bodySize: 17
    readonly property int labelSize: 17     // button labels
    readonly property int captionSize: 14
    readonly property int tinySize: 12
    readonly property int weightRegular: Font.Normal
    readonly property int weightMedium: Font.Medium
    readonly property int weightBold: Font.Bold
    readonly property int weightHeavy: Font.ExtraBold

    // ---- Space and shape --------------------------------------------------------------------
    readonly property int xs: 4
    readonly property int sm: 8
    readonly property int md: 12
    readonly property int lg: 16
    readonly property int xl: 24
    readonly property int xxl: 32
    readonly property int pageMargin: 20
    readonly property int touch: 48          // smallest touch target
    readonly property int buttonHeight: 56
    readonly property int fieldHeight: 56
    readonly property int tabBarHeight: 72
    readonly property int radiusSm: 10
    readonly property int radiusMd: 16
    readonly property int radiusLg: 24
    readonly property int border: 2

    // ---- Motion -----------------------------------------------------------------------------
    // Screenshots and view tests switch motion off so every frame shows the settled state.
    property bool motion: true
    readonly property int quick: 120
    readonly property int calm: 220
}
