import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Mattress.Core
import Mattress.Core as Core
import Mattress.Login
import Mattress.Kit

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// The login screen: background picture, the server-address gear, and the card with the title and
// the sign-in form. The controller holds the state and runs the sign-in.
Item {
    id: page
    objectName: "loginPage"

    clip: true

    function submit() {
        if (controller.loading)
            return;
        if (!form.validate())
            return;
        controller.submit();
    }

    LoginController {
        id: controller
        objectName: "loginController"
        stores: App.stores
        session: App.session
        account: App.account
        router: App.router
        notifier: App.notifier
        loadingScreen: App.loading
    }

    // What is typed first goes into the form: the user name, or the password when the name is
    // remembered.
    Component.onCompleted: (usernameField.text.length > 0 ? passwordField : usernameField).forceActiveFocus()

    // The picture at its natural size from the top-left corner; the window crops it.
    Image {
        x: 0
        y: 0
        source: Assets.url("login-bg")
        fillMode: Image.Pad
        // Shown at natural size from the top-left corner, so only what a screen can show is kept
        // (the whole picture would hold 34 MB of pixels for the rest of the run).
        sourceClipRect: Qt.rect(0, 0, Math.min(4134, Screen.width), Math.min(2060, Screen.height))
        cache: false
        smooth: true
        Accessible.ignored: true
    }

    KitIconButton {
        id: gear
        objectName: "serverSettings"
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        width: 40
        height: 40
        accessibleName: LoginTexts.serverSettings
        // White over the picture behind it.
        ringColor: Core.Palette.textOnFill
        contentItem: IconGlyph {
            name: "icon-shezhi"
            size: 40
            color: Core.Palette.textOnFill
        }
        onClicked: controller.dialogVisible = true
    }

    Item {
        id: card
        width: 650
        height: 380
        anchors.centerIn: parent

        KitShadow {
            anchors.fill: parent
            blur: 36
            radius: 10
            strength: 0.55
            color: Core.Palette.cardGlow
        }

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Core.Palette.backgroundBase
            border.width: 1
            border.color: Core.Palette.primaryLight3
        }

        Item {
            id: band
            width: parent.width
            height: 130

            KitLabel {
                id: title
                anchors.centerIn: parent
                text: App.stores.themeConfig.globalTitle
                font.pixelSize: Core.FontSize.cardTitle
                font.letterSpacing: 3
                color: Core.Palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text

                // Pops in after 0.3 s: to 120 % at 80 % of its 0.3 s, then settles at full size.
                SequentialAnimation on scale {
                    running: true
                    // Hidden from the start: the animation begins before the first frame.
                    PropertyAction { value: 0 }
                    PauseAnimation { duration: 300 }
                    NumberAnimation { from: 0; to: 1.2; duration: 240; easing.type: Easing.OutQuad }
                    NumberAnimation { from: 1.2; to: 1; duration: 60; easing.type: Easing.InOutQuad }
                }
            }
        }

        KitForm {
            id: form
            anchors.top: band.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 50
            anchors.rightMargin: 50
            size: "large"
            spacing: 0

            KitTextField {
                id: usernameField
                objectName: "usernameField"
                Layout.fillWidth: true
                size: "large"
                placeholderText: LoginTexts.usernamePlaceholder
                accessibleName: LoginTexts.username
                prefixIcon: "ele-User"
                clearable: true
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                text: controller.username
                onTextChanged: controller.username = text
                rules: [{ validator: (value) => controller.fieldError("username", value) }]
            }

            KitPasswordField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                Layout.topMargin: 22
                size: "large"
                placeholderText: LoginTexts.passwordPlaceholder
                accessibleName: LoginTexts.password
                prefixIcon: "ele-Unlock"
                text: controller.password
                onTextChanged: controller.password = text
                showPassword: controller.isShowPassword
                onShowPasswordChanged: controller.isShowPassword = showPassword
                rules: [{ validator: (value) => controller.fieldError("password", value) }]
                onAccepted: page.submit()
            }

            KitCheckBox {
                id: rememberBox
                objectName: "rememberMe"
                Layout.topMargin: 18
                size: "default"
                text: LoginTexts.rememberPassword
                checked: controller.isRememberMe
                onToggled: controller.isRememberMe = checked
            }

            KitButton {
                id: submitButton
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                size: "large"
                type: "primary"
                baseColor: Core.Palette.primary
                text: LoginTexts.signIn
                busy: controller.loading
                onClicked: page.submit()
            }
        }
    }

    Connections {
        target: controller
        function onDialogVisibleChanged() {
            if (controller.dialogVisible) {
                serverDialogHost.active = true;
                // The loader types its item as a plain object; the holder made from it has `dialog`.
                serverDialogHost.item.dialog.open(); // qmllint disable type
            } else if (serverDialogHost.item) {
                serverDialogHost.item.dialog.close();
            }
        }
    }

    // Made the first time the gear asks for it: the first screen does not show it.
    Loader {
        id: serverDialogHost
        active: false
        sourceComponent: Item {
            property alias dialog: serverDialog

            KitDialog {
                id: serverDialog
                objectName: "serverDialog"
                title: LoginTexts.serverSettings
                width: 500

                onClosed: controller.dialogVisible = false

                KitForm {
                    width: parent.width
                    KitFormItem {
                        label: LoginTexts.serverAddress
                        labelWidth: 100
                        KitTextField {
                            id: addressField
                            objectName: "serverAddressField"
                            accessibleName: LoginTexts.serverAddress
                            text: controller.baseUrl
                            onTextChanged: controller.baseUrl = text
                        }
                    }
                }

                // Both only close: the address is stored when the operator signs in.
                buttons: [
                    KitButton {
                        size: "default"
                        text: LoginTexts.cancel
                        onClicked: controller.dialogVisible = false
                    },
                    KitButton {
                        size: "default"
                        type: "primary"
                        text: LoginTexts.ok
                        onClicked: controller.dialogVisible = false
                    }
                ]
            }
        }
    }
}
