import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core

// On/off switch in the kit's look: a rounded track with a sliding knob. `toggled()` reports the
// operator's change; `checked` follows its binding otherwise.
T.Switch {
    id: control

    property string size: "small"
    property string accessibleName: ""

    readonly property int trackHeight: size === "small" ? 16 : size === "large" ? 24 : 20
    readonly property int trackWidth: trackHeight * 2 + 4

    implicitWidth: trackWidth
    implicitHeight: Math.max(trackHeight, 20)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.6

    Accessible.role: Accessible.CheckBox
    Accessible.name: control.accessibleName
    Accessible.checkable: true
    Accessible.checked: control.checked

    Keys.onReturnPressed: { control.toggle(); control.toggled() }
    // A screen reader's "press" or "toggle" reaches the switch only through these.
    Accessible.onPressAction: if (control.enabled) { control.toggle(); control.toggled() }
    Accessible.onToggleAction: if (control.enabled) { control.toggle(); control.toggled() }
    Keys.onEnterPressed: { control.toggle(); control.toggled() }

    indicator: Rectangle {
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: control.trackWidth
        height: control.trackHeight
        radius: height / 2
        color: control.checked ? Core.Palette.primary : Core.Palette.border
        border.width: control.visualFocus ? 2 : 0
        border.color: Core.Palette.primaryLight5
        Behavior on color { ColorAnimation { duration: 200 } }

        Rectangle {
            width: control.trackHeight - 4
            height: width
            radius: width / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: Core.Palette.textOnFill
            Behavior on x { NumberAnimation { duration: 200 } }
        }
    }
    contentItem: Item {}
}
