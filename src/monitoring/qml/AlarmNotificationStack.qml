import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring

// The alarm notifications in the top-right corner, 16 px apart, closing up when one goes. The
// countdown stops under the pointer; a click opens the alarm modal with the notification's sentence.
Column {
    id: stack
    objectName: "alarmNotifications"

    required property AlarmNotificationModel model
    spacing: 16
    z: 100

    move: Transition { NumberAnimation { properties: "y"; duration: 200 } }

    Repeater {
        model: stack.model
        delegate: Rectangle {
            id: note
            required property int notificationId
            required property string title
            required property string body
            width: 330
            height: content.implicitHeight + 28
            radius: 8
            color: "white"
            border.color: "#ebeef5"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: title + " " + body

            HoverHandler {
                onHoveredChanged: hovered ? stack.model.pointerEntered(note.notificationId)
                                          : stack.model.pointerLeft(note.notificationId)
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: stack.model.activate(note.notificationId)
            }
            Row {
                id: content
                x: 13
                y: 14
                spacing: 13
                Rectangle {
                    width: 24; height: 24; radius: 12
                    color: "#e6a23c"
                    Text { anchors.centerIn: parent; text: "!"; color: "white"; font.bold: true }
                }
                Column {
                    spacing: 6
                    width: 240
                    Text {
                        width: parent.width
                        text: note.title
                        font.bold: true
                        font.pixelSize: 16
                        wrapMode: Text.Wrap
                        font.family: Core.Palette.fontFamily
                    }
                    Text {
                        width: parent.width
                        text: note.body
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        font.family: Core.Palette.fontFamily
                    }
                }
            }
            Text {
                objectName: "closeMark"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                text: "×"
                font.pixelSize: 16
                color: "#909399"
                Accessible.role: Accessible.Button
                Accessible.name: "关闭"
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: stack.model.close(note.notificationId)
                }
            }
        }
    }
}
