import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core

// The kit's hint: a dark label with light text in both palettes, above the window's bars (it lives
// in the popup layer, so no bar clips it) and never taking the pointer or the focus.
T.ToolTip {
    id: tip

    x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
    y: -implicitHeight - 6
    margins: 6
    padding: 8
    topPadding: 6
    bottomPadding: 6
    delay: 300
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
    implicitWidth: Math.min(Math.ceil(contentItem.implicitWidth) + leftPadding + rightPadding, 320)
    implicitHeight: Math.ceil(contentItem.implicitHeight) + topPadding + bottomPadding

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Core.Palette.dark ? Core.Palette.textPrimary : Core.Palette.textOnFill
        font.family: Core.Palette.fontFamily
        font.pixelSize: Core.FontSize.small
    }

    background: Rectangle {
        radius: 4
        color: Core.Palette.dark ? Core.Palette.background : Core.Palette.textPrimary
        border.width: Core.Palette.dark ? 1 : 0
        border.color: Core.Palette.borderLighter
    }
}
