import QtQuick
import Mattress.Core as Core
import Mattress.Kit

// The navigation progress bar: 2 px along the top edge in the accent colour, with a glow at its
// leading end. It creeps while a navigation runs, then fills and fades. It never takes input.
Item {
    id: root

    required property Core.Router router
    readonly property real progress: Math.max(0, Math.min(1, router.progress))

    height: 2
    anchors.top: parent ? parent.top : undefined
    enabled: false
    opacity: router.progressVisible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 400 } }
    Accessible.role: Accessible.ProgressBar
    Accessible.name: KitTexts.pageProgress

    Item {
        id: bar
        height: parent.height
        width: root.width * root.progress
        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

        Rectangle {
            anchors.fill: parent
            color: Core.Palette.primary
        }

        // The glowing tip, a little wider than the bar and tilted, as a comet's head.
        KitShadow {
            x: Math.max(0, parent.width - width)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(100, parent.width)
            height: parent.height
            blur: 5
            radius: 2
            strength: 0.8
            color: Core.Palette.primary
            rotation: 2
        }
    }
}
