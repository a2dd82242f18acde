import QtQuick
import Ombravela.Engine
import Ombravela.Ui

Item {
}
