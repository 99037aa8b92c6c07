pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.Kit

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

    // Titles and texts may come from the service in any size; a notification shows a few lines.
    readonly property int maxLength: 500

    function bounded(text) {
        if (text.length <= maxLength)
            return text;
        let cut = maxLength;
        const code = text.charCodeAt(cut - 1);
        if (code >= 0xD800 && code <= 0xDBFF)
            --cut;
        return text.substring(0, cut) + "\u2026";
    }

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
            notes.append({ key: root.nextKey++, kind: kind, title: root.bounded(title), body: root.bounded(body),
                           duration: durationMs });
        }
    }

    ListModel { id: notes }

    // What was said before this host existed comes now that it listens.
    Component.onCompleted: Notifier.showHeld()

    // A popup of its own above every other one, so no dialog, message box or dimmed layer can cover
    // the notifications or take their clicks and hover.
    T.Popup {
        id: layer
        objectName: "notificationLayer"
        parent: T.Overlay.overlay
        z: 10000
        modal: false
        dim: false
        focus: false
        closePolicy: T.Popup.NoAutoClose
        padding: 0
        background: null
        x: (parent ? parent.width : width) - width
        y: 0
        width: list.width
        height: list.y + list.height
        visible: notes.count > 0

        contentItem: Item {
            ListView {
                id: list
                objectName: "notificationList"
                y: 16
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
                    objectName: "notification"
                    /// The countdown waits while the pointer rests on the notification.
                    readonly property bool paused: area.containsMouse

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
                        blur: 14
                        radius: card.radius
                        offsetY: 6
                        strength: 0.10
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
                        KitLabel {
                            objectName: "noticeTitle"
                            width: parent.width
                            text: note.title
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: Core.FontSize.subtitle
                            font.bold: true
                            lineHeight: 24
                            lineHeightMode: Text.FixedHeight
                            color: Core.Palette.textPrimary
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        KitLabel {
                            width: parent.width
                            objectName: "noticeBody"
                            visible: text.length > 0
                            text: note.body
                            textFormat: Text.PlainText
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            font.pixelSize: Core.FontSize.body
                            lineHeight: 24
                            lineHeightMode: Text.FixedHeight
                            color: Core.Palette.textRegular
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    KitIconButton {
                        id: closeMark
                        objectName: "notificationClose"
                        anchors.top: parent.top
                        anchors.topMargin: 14
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        width: 24
                        height: 24
                        accessibleName: KitTexts.close
                        // A click on the mark must not pull the focus out of a field the operator types in.
                        focusPolicy: Qt.TabFocus
                        onClicked: root.dismiss(note.key)
                        contentItem: Item {
                            EleIcon {
                                anchors.centerIn: parent
                                name: "Close"
                                size: 16
                                color: closeMark.hovered ? Core.Palette.textRegular : Core.Palette.textSecondary
                            }
                        }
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
    }
}
