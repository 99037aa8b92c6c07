pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// The alarm modal: the clicked notification's sentence in large red type until acknowledged.
// The sentence may be as long as the service made it: it is laid out piece by piece as it scrolls
// into view, never all at once.
KitDialog {
    id: modal
    objectName: "alarmModal"

    required property BoardController controller

    title: MonitoringTexts.promptTitle
    width: 769
    closeOnClickModal: true
    // Above the lock: an alarm's sentence is readable while the program is locked.
    z: WindowLayer.AlarmModal
    visible: controller.alarmModalVisible
    onClosed: controller.closeAlarmModal()

    Item {
        width: parent ? parent.width : 0
        implicitHeight: pieces.height + 50
        // The pieces are laid out as they scroll into view; a screen reader gets the sentence whole.
        Accessible.role: Accessible.StaticText
        Accessible.name: modal.controller.alarmModalReadText
        height: implicitHeight

        ListView {
            id: pieces
            objectName: "alarmModalPieces"
            width: parent.width
            height: Math.min(contentHeight, Math.max(60, (modal.parent ? modal.parent.height : 600) * 0.5))
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: modal.controller.alarmModalPieces
            delegate: KitLabel {
                objectName: "alarmModalText"
                required property string modelData
                width: ListView.view.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: modelData
                // The service's words, never read as markup.
                textFormat: Text.PlainText
                color: Core.Palette.alarmText
                font.pixelSize: Core.FontSize.alarm
            }
        }
    }

    buttons: [
        KitButton {
            type: "primary"
            text: MonitoringTexts.understood
            onClicked: modal.controller.closeAlarmModal()
        }
    ]
}
