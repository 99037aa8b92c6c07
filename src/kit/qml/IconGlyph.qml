import QtQuick
import Mattress.Core
import Mattress.Core as Core

// One glyph of the system's icon font, named by its class ("icon-shezhi", or the class list
// "iconfont icon-shezhi"). A class the font does not hold draws nothing.
Text {
    id: root

    property string name: ""
    property real size: 16

    readonly property string glyph: name.length > 0 ? Assets.iconText(name) : ""
    readonly property bool known: glyph.length > 0

    text: glyph
    font.family: Assets.iconFamily
    font.pixelSize: size
    font.styleName: ""
    font.italic: false
    color: Core.Palette.textRegular
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
