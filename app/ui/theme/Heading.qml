// A title. level 1: screen title (display face); 2: section title; 3: card title.
import QtQuick
import Ombravela.Ui

Text {
    property int level: 2
    property bool onNight: false

    color: onNight ? Theme.inkOnNight : Theme.ink
    font.family: level === 1 ? Theme.displayFamily : Theme.fontFamily
    font.pixelSize: level === 1 ? Theme.displaySize : level === 2 ? Theme.titleSize : Theme.headlineSize
    font.weight: level === 1 ? Font.Bold : Theme.weightHeavy
    wrapMode: Text.WordWrap
    lineHeight: 1.05
}
