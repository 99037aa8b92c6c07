pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Kit

// The click ripple: placed inside an element (it fills it), it clips the element, shows a hand
// pointer and draws a growing, fading circle from every press point. `colorName` picks the colour:
// "light", "red", "yellow", "orange", "purple", "green", "teal", or nothing for the dark default.
Item {
    id: root

    property string colorName: ""
    readonly property color rippleColour: KitRules.rippleColour(colorName)
    /// Ripples still on screen, for the element's own use (and tests).
    readonly property int rippleCount: ripples.children.length

    anchors.fill: parent
    Component.onCompleted: if (parent) parent.clip = true

    Item {
        id: ripples
        anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        // The element underneath keeps its own clicks.
        propagateComposedEvents: true
        onPressed: (mouse) => {
            ripple.createObject(ripples, { cx: mouse.x, cy: mouse.y, endScale: KitRules.rippleScale(root.width) });
            mouse.accepted = false;
        }
    }

    Component {
        id: ripple
        Rectangle {
            id: circle
            objectName: "ripple"
            property real cx
            property real cy
            property real endScale: 1
            width: 20
            height: 20
            radius: 10
            x: cx - 10
            y: cy - 10
            color: root.rippleColour
            enabled: false
            scale: 1
            SequentialAnimation {
                running: true
                ParallelAnimation {
                    NumberAnimation {
                        target: circle; property: "scale"; to: circle.endScale; duration: 750
                        easing.type: Easing.Bezier; easing.bezierCurve: [0.25, 0.46, 0.45, 0.94, 1, 1]
                    }
                    SequentialAnimation {
                        PauseAnimation { duration: 450 }
                        NumberAnimation { target: circle; property: "opacity"; to: 0; duration: 700; easing.type: Easing.OutQuad }
                        // Removed 750 ms after the fade began.
                        PauseAnimation { duration: 50 }
                    }
                }
                ScriptAction { script: circle.destroy() }
            }
        }
    }
}
