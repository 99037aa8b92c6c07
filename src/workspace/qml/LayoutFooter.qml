import QtQuick
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The footer: one centred owner line that rises into place when it appears.
Item {
    id: footer
    objectName: "layoutFooter"
    height: 5 + line.implicitHeight + 15

    KitLabel {
        id: line
        y: 5
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: WorkspaceTexts.footer
        color: Core.Palette.textSecondary
        font.pixelSize: Core.FontSize.body
        Accessible.name: text
        opacity: 0
        transform: Translate { id: rise; y: 60 }
    }
    onVisibleChanged: if (visible) appear.restart()
    Component.onCompleted: if (visible) appear.restart()
    ParallelAnimation {
        id: appear
        NumberAnimation { target: line; property: "opacity"; from: 0; to: 1; duration: 300 }
        NumberAnimation { target: rise; property: "y"; from: 60; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }
}
