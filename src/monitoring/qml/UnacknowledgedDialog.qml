pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// "未确认报警": every announced alarm that nobody has acknowledged yet, newest first with the time it
// came, each acknowledged on its own or all together. Nothing is sent to the service for it.
KitDialog {
    id: dialog
    objectName: "unacknowledgedDialog"

    required property BoardController controller

    title: MonitoringTexts.unacknowledged

    // The rows close up when one is acknowledged: the second press of a double click would land on
    // the next alarm's "确认" and acknowledge it unseen. Presses are taken again after the
    // double-click time.
    property bool settling: false
    Timer {
        id: settle
        interval: Qt.styleHints.mouseDoubleClickInterval // qmllint disable type
        onTriggered: dialog.settling = false
    }
    width: Math.min(769, (parent ? parent.width : 769) - 32)

    // Nothing left to acknowledge: nothing to show.
    Connections {
        target: dialog.controller.unacknowledged
        function onCountChanged() {
            if (dialog.controller.unacknowledged.count === 0)
                dialog.close();
        }
    }

    ListView {
        id: list
        objectName: "unacknowledgedList"
        width: dialog.availableWidth
        // The dialog sizes itself by its content's implicit size.
        implicitWidth: dialog.availableWidth
        implicitHeight: Math.min(contentHeight, Math.max(120, (dialog.parent ? dialog.parent.height : 600) * 0.5))
        height: implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.controller.unacknowledged
        delegate: Item {
            id: row
            required property int alarmId
            required property string sentence
            required property string time
            width: ListView.view.width
            height: Math.max(40, text.implicitHeight + 16)
            Accessible.role: Accessible.ListItem
            Accessible.name: row.time + " " + row.sentence

            // At the row's left: the corner notifications stand at the window's right and may lie over
            // the dialog's right half.
            KitButton {
                id: acknowledge
                objectName: "acknowledgeOne"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                size: "small"
                text: MonitoringTexts.confirm
                Accessible.name: MonitoringTexts.acknowledgeAlarm + " " + row.sentence
                enabled: !dialog.settling
                onClicked: {
                    dialog.settling = true;
                    settle.restart();
                    dialog.controller.unacknowledged.acknowledge(row.alarmId);
                }
            }
            KitLabel {
                id: timeText
                anchors.left: acknowledge.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 70
                text: row.time
                textFormat: Text.PlainText
                color: Core.Palette.textSecondary
                font.pixelSize: Core.FontSize.detail
            }
            KitLabel {
                id: text
                objectName: "unacknowledgedSentence"
                anchors.left: timeText.right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.sentence
                textFormat: Text.PlainText
                color: Core.Palette.danger
                font.pixelSize: Core.FontSize.body
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Core.Palette.borderLighter
            }
        }
    }

    buttons: [
        KitButton {
            objectName: "unacknowledgedClose"
            text: MonitoringTexts.close
            onClicked: dialog.close()
        },
        KitButton {
            objectName: "acknowledgeAll"
            type: "primary"
            text: MonitoringTexts.acknowledgeAll
            onClicked: dialog.controller.unacknowledged.acknowledgeAll()
        }
    ]
}
