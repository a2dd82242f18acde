// Running text: wraps, full contrast. `soft` for secondary lines.
import QtQuick
import Ombravela.Ui

Text {
    property bool soft: false
    property bool onNight: false

    color: onNight ? (soft ? Theme.inkOnNightSoft : Theme.inkOnNight) : (soft ? Theme.inkSoft : Theme.ink)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize
    font.weight: Theme.weightMedium
    wrapMode: Text.WordWrap
    lineHeight: 1.2
}
