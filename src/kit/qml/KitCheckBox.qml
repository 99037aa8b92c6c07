import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core

// Check box with its label; the label turns to the accent colour while ticked.
T.CheckBox {
    id: control

    property string size: Core.Palette.componentSize

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Core.Palette.controlHeightFor(size)
    padding: 0
    spacing: 8
    font.family: Core.Palette.fontFamily
    font.pixelSize: Core.Palette.fontSizeFor(size)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    // Space is the box's own key; Enter toggles it as well.
    Keys.onReturnPressed: (event) => { event.accepted = true; control.toggle(); control.toggled(); }
    // A screen reader's "press" or "toggle" reaches the box only through these.
    Accessible.onPressAction: if (control.enabled) { control.toggle(); control.toggled(); }
    Accessible.onToggleAction: if (control.enabled) { control.toggle(); control.toggled(); }
    Keys.onEnterPressed: (event) => { event.accepted = true; control.toggle(); control.toggled(); }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        z: 10
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Core.Palette.primaryLight5
        visible: control.visualFocus
        Accessible.ignored: true
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ForbiddenCursor
    }

    indicator: Rectangle {
        readonly property int side: control.size === "large" ? 14 : control.size === "small" ? 12 : 14
        x: control.leftPadding
        y: Math.round((control.height - height) / 2)
        implicitWidth: side
        implicitHeight: side
        radius: 2
        color: control.checked ? Core.Palette.primary : (control.enabled ? Core.Palette.backgroundBase : Core.Palette.background)
        border.width: 1
        border.color: control.checked || control.hovered || control.visualFocus ? Core.Palette.primary : Core.Palette.border
        Behavior on color { ColorAnimation { duration: 150 } }

        EleIcon {
            anchors.centerIn: parent
            name: "Check"
            size: parent.side - 2
            color: Core.Palette.textOnFill
            visible: control.checked
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.checked ? Core.Palette.primary : (control.enabled ? Core.Palette.textRegular : Core.Palette.textPlaceholder)
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
}
