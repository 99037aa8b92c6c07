import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring

// "退出登录" confirmation: "确定" turns busy with "退出中" while the sign-out runs. The sign-out always
// ends the session here and reloads the interface; the box closes when the attempt has ended, and
// an opening after that starts with the plain "确定". The board and the workspace's user area share it:
// `controller` is either's, with `logoutBusy` and `logout()`.
KitDialog {
    id: box
    objectName: "logoutConfirm"

    required property var controller

    title: MonitoringTexts.promptTitle
    width: 420
    // Once sent, the sign-out lands whatever the box does: it stays, busy, until the sign-out has
    // ended, so it never goes quietly and comes back as a reload the operator did not expect.
    closable: !box.controller.logoutBusy
    closeOnClickModal: !box.controller.logoutBusy

    Connections {
        target: box.controller
        function onLogoutBusyChanged() {
            if (!box.controller.logoutBusy)
                box.close();
        }
    }

    KitLabel {
        text: MonitoringTexts.logoutQuestion
        font.pixelSize: Core.FontSize.body
    }

    buttons: [
        KitButton {
            objectName: "logoutCancelButton"
            text: MonitoringTexts.cancel
            enabled: !box.controller.logoutBusy
            onClicked: box.close()
        },
        KitButton {
            objectName: "logoutConfirmButton"
            type: "primary"
            busy: box.controller.logoutBusy
            text: box.controller.logoutBusy ? MonitoringTexts.loggingOut : MonitoringTexts.ok
            onClicked: box.controller.logout()
        }
    ]
}
