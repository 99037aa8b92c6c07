import QtQuick
import Mattress.Core as Core
import Mattress.Kit

// The busy mark of buttons and loading overlays: an arc that turns once a second.
Item {
    id: root

    property real size: 14
    property color color: Core.Palette.primary
    property real lineWidth: Math.max(1.5, size / 12)
    property bool running: visible

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Animation
    Accessible.name: KitTexts.busy

    Canvas {
        id: arc
        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const r = Math.min(width, height) / 2 - root.lineWidth;
            if (r <= 0)
                return;
            ctx.lineCap = "round";
            ctx.lineWidth = root.lineWidth;
            ctx.strokeStyle = root.color;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI, false);
            ctx.stroke();
        }
        Connections {
            target: root
            function onColorChanged() { arc.requestPaint(); }
            function onLineWidthChanged() { arc.requestPaint(); }
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.running
        }
    }
}
