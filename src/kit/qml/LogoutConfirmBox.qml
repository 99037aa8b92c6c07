import QtQuick
import Mattress.Core as Core
import Mattress.Kit

// "退出登录" confirmation: "确定" turns busy with "退出中" while the sign-out runs. The sign-out always
// ends the session here and reloads the interface; the box closes when the attempt has ended, and
// an opening after that starts with the plain "确定". The board and the workspace's user area share it:
// `controller` is either's, with `logoutBusy` and `logout()`.
KitDialog {
    id: box
    objectName: "logoutConfirm"

    required property var controller

    title: KitTexts.prompt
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
        text: KitTexts.logoutQuestion
        font.pixelSize: Core.FontSize.body
    }

    buttons: [
        KitButton {
            objectName: "logoutCancelButton"
            text: KitTexts.cancel
            enabled: !box.controller.logoutBusy
            onClicked: box.close()
        },
        KitButton {
            objectName: "logoutConfirmButton"
            type: "primary"
            busy: box.controller.logoutBusy
            text: box.controller.logoutBusy ? KitTexts.loggingOut : KitTexts.ok
            onClicked: box.controller.logout()
        }
    ]
}
