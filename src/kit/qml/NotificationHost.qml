import QtQuick
import Mattress.Core
import Mattress.Core as Core

// Draws the notifier's corner notifications at the top right: a new one goes below the lowest,
// 16 px apart, and the others close up when one goes. Each closes by itself after its duration;
// while the pointer rests on it the countdown stops, and when the pointer leaves a full duration
// starts again. A click anywhere but on its close mark reports `clicked(title, body)` and leaves
// the notification in place.
Item {
    id: root

    property int nextKey: 1

    signal clicked(string title, string body)

    anchors.fill: parent

    function dismiss(key) {
        for (let i = 0; i < notes.count; ++i) {
            if (notes.get(i).key === key) {
                notes.remove(i);
                return;
            }
        }
    }

    Connections {
        target: Notifier
        function onNotificationRequested(kind, title, body, durationMs) {
            notes.append({ key: root.nextKey++, kind: kind, title: title, body: body, duration: durationMs });
        }
    }

    ListModel { id: notes }

    ListView {
        id: list
        objectName: "notificationList"
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.right: parent.right
        width: 330 + 16 + 24
        height: Math.min(contentHeight + 24, root.height - 16)
        interactive: false
        spacing: 16
        clip: false
        model: notes

        add: Transition {
            NumberAnimation { property: "x"; from: 370; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 200 }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 300; easing.type: Easing.OutCubic }
        }

        delegate: Item {
            id: note

            required property int key
            required property int kind
            required property string title
            required property string body
            required property int duration

            readonly property color tone: kind === Notifier.Success ? Core.Palette.success
                                        : kind === Notifier.Warning ? Core.Palette.warning
                                        : kind === Notifier.Error ? Core.Palette.danger : Core.Palette.info

            x: 24
            width: 330
            height: column.implicitHeight + 28

            KitShadow {
                anchors.fill: card
                offsetY: 6
                blur: 14
                radius: card.radius
                color: "black"
                strength: 0.08
            }

            Rectangle {
                id: card
                anchors.fill: parent
                radius: 8
                color: Core.Palette.backgroundBase
                border.width: 1
                border.color: Core.Palette.borderLighter
            }

            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.clicked(note.title, note.body)
                onContainsMouseChanged: {
                    if (containsMouse)
                        countdown.stop();
                    else if (note.duration > 0)
                        countdown.restart();
                }
            }

            EleIcon {
                id: badge
                x: 13
                y: 14
                size: 24
                color: note.tone
                name: note.kind === Notifier.Success ? "SuccessFilled"
                    : note.kind === Notifier.Warning ? "WarningFilled"
                    : note.kind === Notifier.Error ? "CircleCloseFilled" : "InfoFilled"
            }

            Column {
                id: column
                anchors.left: badge.right
                anchors.leftMargin: 13
                anchors.right: parent.right
                anchors.rightMargin: 30
                y: 14
                spacing: 6
                Text {
                    width: parent.width
                    text: note.title
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    lineHeight: 24
                    lineHeightMode: Text.FixedHeight
                    color: Core.Palette.textPrimary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: note.body
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: 14
                    lineHeight: 24
                    lineHeightMode: Text.FixedHeight
                    color: Core.Palette.textRegular
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Item {
                anchors.top: parent.top
                anchors.topMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 10
                width: 24
                height: 24
                EleIcon {
                    anchors.centerIn: parent
                    name: "Close"
                    size: 16
                    color: closeArea.containsMouse ? Core.Palette.textRegular : Core.Palette.textSecondary
                }
                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.dismiss(note.key)
                }
                Accessible.role: Accessible.Button
                Accessible.name: "关闭"
            }

            Timer {
                id: countdown
                interval: Math.max(1, note.duration)
                running: note.duration > 0
                onTriggered: root.dismiss(note.key)
            }
        }
    }
}
