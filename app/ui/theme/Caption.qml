// Small print: hints, captions, field labels.
import QtQuick
import Ombravela.Ui

Text {
    property bool onNight: false
    property bool strong: false

    color: onNight ? Theme.inkOnNightSoft : (strong ? Theme.inkSoft : Theme.inkMuted)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.captionSize
    font.weight: strong ? Theme.weightBold : Theme.weightMedium
    font.letterSpacing: strong ? 0.4 : 0
    wrapMode: Text.WordWrap
}
