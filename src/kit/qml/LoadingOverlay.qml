import QtQuick
import Mattress.Core as Core
import Mattress.Kit

// Covers its parent while something loads: a pale veil with a spinner and a short text. It
// swallows pointer input meanwhile.
Rectangle {
    id: root

    property bool active: false
    property string text: KitTexts.loading

    anchors.fill: parent
    color: Qt.rgba(1, 1, 1, 0.9)
    visible: opacity > 0
    opacity: active ? 1 : 0
    z: 2000
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Animation
    Accessible.name: text

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true; }
    }

    Column {
        anchors.centerIn: parent
        spacing: 6
        KitSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 42
            lineWidth: 2.5
            running: root.visible
        }
        KitLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.text.length > 0
            text: root.text
            color: Core.Palette.primary
            font.pixelSize: Core.FontSize.body
        }
    }
}
