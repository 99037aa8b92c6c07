pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core
import Mattress.Core as Core

// Draws the notifier's toasts: short messages centred at the top of the window, each gone after
// three seconds; newer ones stack below the older ones.
Item {
    id: root

    property int duration: 3000
    property int nextKey: 1

    anchors.fill: parent

    // Messages may come from the service in any size; a toast shows a few lines of them at most.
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

    function show(kind, message) {
        toasts.append({ key: root.nextKey++, kind: kind, message: root.bounded(message) });
    }

    function dismiss(key) {
        for (let i = 0; i < toasts.count; ++i) {
            if (toasts.get(i).key === key) {
                toasts.remove(i);
                return;
            }
        }
    }

    Connections {
        target: Notifier
        function onToastRequested(kind, message) { root.show(kind, message); }
    }

    ListModel { id: toasts }

    // What was said before this host existed comes now that it listens.
    Component.onCompleted: Notifier.showHeld()

    ListView {
        id: list
        objectName: "toastList"
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: contentHeight
        interactive: false
        spacing: 16
        model: toasts

        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
            NumberAnimation { property: "y"; from: -40; duration: 250; easing.type: Easing.OutCubic }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 250 }
            NumberAnimation { property: "y"; to: -20; duration: 250; easing.type: Easing.InCubic }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 250; easing.type: Easing.OutCubic }
        }

        delegate: Rectangle {
            id: toast

            required property int key
            required property int kind
            required property string message

            readonly property color tone: kind === Notifier.Success ? Core.Palette.success
                                        : kind === Notifier.Warning ? Core.Palette.warning
                                        : kind === Notifier.Error ? Core.Palette.danger : Core.Palette.info

            x: Math.round((list.width - width) / 2)
            width: Math.min(list.width - 40, Math.max(380, row.implicitWidth + 32))
            height: Math.max(42, label.implicitHeight + 22)
            radius: 4
            color: Qt.tint(Core.Palette.backgroundBase, Qt.rgba(tone.r, tone.g, tone.b, 0.1))
            border.width: 1
            border.color: Qt.tint(Core.Palette.backgroundBase, Qt.rgba(tone.r, tone.g, tone.b, 0.2))
            Accessible.role: Accessible.AlertMessage
            Accessible.name: message

            Row {
                id: row
                anchors.left: parent.left
                anchors.leftMargin: 15
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                EleIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                    color: toast.tone
                    name: toast.kind === Notifier.Success ? "SuccessFilled"
                        : toast.kind === Notifier.Warning ? "WarningFilled"
                        : toast.kind === Notifier.Error ? "CircleCloseFilled" : "InfoFilled"
                }
                KitLabel {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, list.width - 110)
                    objectName: "toastText"
                    text: toast.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: toast.tone
                    font.pixelSize: Core.FontSize.body
                    Accessible.ignored: true
                }
            }

            Timer {
                interval: root.duration
                running: true
                onTriggered: root.dismiss(toast.key)
            }
        }
    }
}
