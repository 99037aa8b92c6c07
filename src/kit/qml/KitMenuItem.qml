import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core

// One entry of a KitMenu: the accent colour for the entry of the current page and for the one
// under the pointer or the keyboard.
T.MenuItem {
    id: item

    /// The entry stands for the page on show.
    property bool current: false

    implicitWidth: Math.max(160, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: 36
    leftPadding: 20
    rightPadding: 20
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    contentItem: Text {
        text: item.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: item.current || item.highlighted ? Core.Palette.primary : Core.Palette.textRegular
        font.family: Core.Palette.fontFamily
        font.pixelSize: Core.FontSize.body
    }

    background: Rectangle {
        color: item.current || item.highlighted ? Core.Palette.primaryLight9 : "transparent"
        border.width: item.visualFocus ? 1 : 0
        border.color: Core.Palette.primary
    }
}
