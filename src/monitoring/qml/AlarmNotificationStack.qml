pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// The alarm notifications in the top-right corner, 16 px apart, closing up when one goes. The
// countdown stops under the pointer; a click opens the alarm modal with the notification's sentence.
//
// A popup of its own above every other one: whatever dialog, message box or modal is open (and its
// dimmed layer), the notifications stay in sight, clickable and pausable. Only as many as the window
// has room for are drawn; the rest collapse into one entry that opens the modal with their sentences.
T.Popup {
    id: stack
    objectName: "alarmNotifications"

    required property AlarmNotificationModel model
    required property UnacknowledgedAlarms unacknowledged
    /// The program is locked: the count of unacknowledged alarms shows here, above the lock.
    property bool locked: false
    // Wherever the board's own count may be hidden (under the lock, or under these notes), the
    // count stands at the top of the notes.
    readonly property bool countShown: (locked || model.count > 0) && unacknowledged.count > 0
    /// The count was clicked.
    signal unacknowledgedClicked()

    // The notes close up when one is acknowledged: the second press of a double click would land on
    // the next note's "确认" and acknowledge an alarm unseen. Presses are taken again after the
    // double-click time.
    property bool settling: false
    Timer {
        id: settle
        interval: Qt.styleHints.mouseDoubleClickInterval // qmllint disable type
        onTriggered: stack.settling = false
    }

    readonly property int noteWidth: 330
    readonly property int titleLineHeight: 24
    readonly property int bodyLineHeight: 22
    readonly property int bodyLines: 3
    readonly property int noteMaxHeight: 14 + titleLineHeight + 6 + bodyLines * bodyLineHeight + 14
    readonly property int moreHeight: 44
    // The open dialogs and boxes of the popup layer under this one: the column keeps clear of their
    // title and button bands (see NotificationRoom), so a click meant for a dialog's button never
    // lands on a notification. The lock and the dimmed layers fill the window and have no such band.
    readonly property var dialogs: {
        const layer = parent;
        if (!layer)
            return [];
        const out = [];
        const own = stack.contentItem ? stack.contentItem.parent : null;
        for (let i = 0; i < layer.children.length; ++i) {
            const c = layer.children[i];
            if (!c.visible || c === own || c.z >= WindowLayer.AlarmNotifications)
                continue;
            if (c.width >= layer.width - 1 && c.height >= layer.height - 1)
                continue;
            out.push(Qt.rect(c.x, c.y, c.width, c.height));
        }
        return out;
    }
    readonly property var placement: model.roomBeside(parent ? parent.height : 600, x, x + noteWidth, dialogs)
    readonly property real room: placement.height

    parent: T.Overlay.overlay
    z: WindowLayer.AlarmNotifications
    modal: false
    dim: false
    focus: false
    closePolicy: T.Popup.NoAutoClose
    padding: 0
    background: null
    x: (parent ? parent.width : noteWidth) - width - 16
    y: placement.top
    width: noteWidth
    height: column.implicitHeight
    visible: model.count > 0 || countShown

    // Room is kept for the "还有 N 条报警" entry whether or not it shows, so the number of notes
    // drawn never depends on itself.
    Binding {
        target: stack.model
        property: "capacity"
        value: Math.max(1, Math.floor((stack.room - stack.moreHeight - (stack.countShown ? stack.moreHeight + column.spacing : 0))
                                      / (stack.noteMaxHeight + column.spacing)))
    }

    contentItem: Column {
        id: column
        spacing: 16

        move: Transition { NumberAnimation { properties: "y"; duration: 200 } }

        Rectangle {
            objectName: "unacknowledgedCount"
            visible: stack.countShown
            width: stack.noteWidth
            height: stack.moreHeight
            radius: 8
            color: Core.Palette.dangerNotice
            border.color: Core.Palette.dangerNoticeBorder
            Accessible.role: Accessible.Button
            Accessible.name: countText.text
            KitLabel {
                id: countText
                anchors.centerIn: parent
                text: MonitoringTexts.unacknowledgedCount(stack.unacknowledged.count)
                textFormat: Text.PlainText
                color: Core.Palette.danger
                font.pixelSize: Core.FontSize.body
                font.bold: true
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: stack.unacknowledgedClicked()
            }
        }

        Repeater {
            model: stack.model
            delegate: Rectangle {
                id: note
                objectName: "alarmNotification"
                required property int notificationId
                required property string title
                required property string body
                required property bool acknowledgeable
                width: stack.noteWidth
                height: content.implicitHeight + 28
                radius: 8
                color: Core.Palette.backgroundBase
                border.color: Core.Palette.borderLighter
                Accessible.role: Accessible.AlertMessage
                Accessible.name: title + " " + body

                KitShadow {
                    anchors.fill: parent
                    z: -1
                    blur: 12
                    radius: note.radius
                    offsetY: 4
                    strength: 0.10
                }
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
                        color: Core.Palette.warning
                        Text { anchors.centerIn: parent; text: "!"; color: Core.Palette.textOnFill; font.bold: true; textFormat: Text.PlainText }
                    }
                    Column {
                        spacing: 6
                        width: 230
                        KitLabel {
                            objectName: "notificationTitle"
                            width: parent.width
                            text: note.title
                            // Texts of the service, shown as they are and cut to the note's size.
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: Core.FontSize.subtitle
                            lineHeight: stack.titleLineHeight
                            lineHeightMode: Text.FixedHeight
                            elide: Text.ElideRight
                        }
                        KitLabel {
                            objectName: "notificationBody"
                            width: parent.width
                            text: note.body
                            textFormat: Text.PlainText
                            font.pixelSize: Core.FontSize.body
                            lineHeight: stack.bodyLineHeight
                            lineHeightMode: Text.FixedHeight
                            wrapMode: Text.Wrap
                            maximumLineCount: stack.bodyLines
                            elide: Text.ElideRight
                        }
                    }
                }
                KitIconButton {
                    objectName: "closeMark"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    width: 24
                    height: 24
                    text: "×"
                    font.pixelSize: Core.FontSize.subtitle
                    color: Core.Palette.info
                    accessibleName: MonitoringTexts.close
                    // A click must not pull the focus out of a field the operator is typing in.
                    focusPolicy: Qt.TabFocus
                    onClicked: stack.model.close(note.notificationId)
                }
                // Acknowledges the alarm: it leaves the unacknowledged count and the note closes.
                KitButton {
                    objectName: "acknowledgeAlarm"
                    visible: note.acknowledgeable
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 6
                    size: "small"
                    text: MonitoringTexts.confirm
                    Accessible.name: MonitoringTexts.acknowledgeAlarm
                    focusPolicy: Qt.TabFocus
                    enabled: !stack.settling
                    onClicked: {
                        stack.settling = true;
                        settle.restart();
                        stack.model.acknowledge(note.notificationId);
                    }
                }
            }
        }

        Rectangle {
            id: more
            objectName: "alarmNotificationsMore"
            visible: stack.model.hiddenCount > 0
            width: stack.noteWidth
            height: stack.moreHeight
            radius: 8
            color: Core.Palette.warningNotice
            border.color: Core.Palette.warningNoticeBorder
            Accessible.role: Accessible.Button
            Accessible.name: moreText.text
            KitLabel {
                id: moreText
                anchors.centerIn: parent
                text: MonitoringTexts.moreAlarms(stack.model.hiddenCount)
                textFormat: Text.PlainText
                color: Core.Palette.warning
                font.pixelSize: Core.FontSize.body
                font.bold: true
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: stack.model.activateHidden()
            }
        }
    }
}
