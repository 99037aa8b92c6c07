import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// Ends tag full-screen: a round button on the window's top-right corner of which only the lower-left
// quarter shows.
Item {
    id: layer
    objectName: "layoutCloseFull"
    readonly property bool shown: Core.App.stores.tagsViewRoutes.isTagsViewCurrenFull

    T.AbstractButton {
        id: button
        objectName: "closeFullButton"
        visible: layer.shown
        width: 60
        height: 60
        x: layer.width - 30
        y: -30
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: WorkspaceTexts.closeFullScreen
        Keys.onReturnPressed: clicked()
        onClicked: Core.App.stores.tagsViewRoutes.setCurrenFullscreen(false)
        KitToolTip {
            // Below the button: it sits on the window's top edge.
            y: parent.height + 6
            x: parent.width / 2 - width
            visible: button.hovered
            text: WorkspaceTexts.closeFullScreen
        }
        background: Rectangle {
            radius: 30
            color: Qt.rgba(0, 0, 0, 0.1)
        }
        contentItem: Item {
            EleIcon {
                x: 10
                y: 35
                name: "ele-Close"
                size: 14
                color: button.hovered ? Core.Palette.primary : Core.Palette.textStrong
            }
        }
    }
}
