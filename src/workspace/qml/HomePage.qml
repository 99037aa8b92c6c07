import QtQuick
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The welcome page: a white box with the welcome picture and the greeting.
Item {
    id: page
    objectName: "welcomePage"

    implicitHeight: 500

    Rectangle {
        id: box
        anchors.fill: parent
        anchors.margins: 15
        color: Core.Palette.backgroundBase
        radius: 3
        clip: true

        Image {
            objectName: "welcomePicture"
            readonly property real windowHeight: page.Window.window ? page.Window.window.height : 600
            // Never under the greeting: in a short window the picture shrinks to the room below it.
            readonly property real room: box.height - (greeting.y + greeting.height + 16) - anchors.bottomMargin
            width: Math.max(0, Math.min(windowHeight * 0.8, room * 517 / 429))
            height: width * 429 / 517
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16 + 40
            source: Core.Assets.url("index-bg")
            sourceSize.width: 517
            sourceSize.height: 429
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }

        Column {
            id: greeting
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            y: 16 + 50
            spacing: 13
            KitLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: WorkspaceTexts.welcomeHeading
                font.pixelSize: Core.FontSize.display
                font.weight: Font.Medium
                color: Core.Palette.textPrimary
                lineHeightMode: Text.FixedHeight
                lineHeight: 40
                wrapMode: Text.Wrap
                Accessible.name: text
            }
            KitLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: WorkspaceTexts.welcomeSubheading
                font.pixelSize: Core.FontSize.lead
                font.weight: Font.Medium
                color: Core.Palette.textPrimary
                lineHeightMode: Text.FixedHeight
                lineHeight: 40
                wrapMode: Text.Wrap
                Accessible.name: text
            }
        }
    }
}
