import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring

// The alarm modal: the clicked notification's sentence in large red type until acknowledged.
KitDialog {
    id: modal
    objectName: "alarmModal"

    required property BoardController controller

    title: "提示"
    width: 769
    closeOnClickModal: true
    visible: controller.alarmModalVisible
    onClosed: controller.closeAlarmModal()

    Text {
        width: parent ? parent.width : 0
        bottomPadding: 50
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: modal.controller.alarmModalMessage
        color: "red"
        font.pixelSize: 30
        font.family: Core.Palette.fontFamily
    }

    buttons: [
        KitButton {
            type: "primary"
            text: "我知道了"
            onClicked: modal.controller.closeAlarmModal()
        }
    ]
}
