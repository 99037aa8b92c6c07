import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring

// "退出登录" confirmation: "确定" turns busy with "退出中" until the sign-out reloads the interface;
// a failed sign-out leaves it busy, and only the ways out that cancel remain.
KitDialog {
    id: box
    objectName: "logoutConfirm"

    required property BoardController controller

    title: "提示"
    width: 420
    closeOnClickModal: true

    Text {
        text: "此操作将退出登录, 是否继续?"
        font.family: Core.Palette.fontFamily
        font.pixelSize: 14
    }

    buttons: [
        KitButton {
            text: "取消"
            onClicked: box.close()
        },
        KitButton {
            type: "primary"
            busy: box.controller.logoutBusy
            text: box.controller.logoutBusy ? "退出中" : "确定"
            onClicked: box.controller.logout()
        }
    ]
}
