import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Password
import Mattress.Kit

// The change-password screen of the route "/updatePwd" (the user's key in the query field `uid`).
Item {
    id: page
    objectName: "updatePasswordPage"

    PasswordController {
        id: screen
        objectName: "passwordController"
        account: App.account
        router: App.router
        notifier: App.notifier
        loadingScreen: App.loading
    }

    Rectangle {
        anchors.fill: parent
        color: Core.Palette.pictureBackdrop
    }
    Image {
        width: parent.width
        fillMode: Image.PreserveAspectFit
        source: Assets.url("login-bg")
        asynchronous: true
        Accessible.ignored: true
    }

    KitShadow {
        anchors.fill: card
        blur: 34
        radius: card.radius
        strength: 0.55
        color: Core.Palette.cardGlow
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 650
        height: 380
        radius: 10
        color: Core.Palette.backgroundBase
        border.width: 1
        border.color: Core.Palette.primaryLight3

        Item {
            id: band
            width: parent.width
            height: 130
            KitLabel {
                id: heading
                anchors.centerIn: parent
                text: PasswordTexts.title
                font.pixelSize: Core.FontSize.cardTitle
                font.bold: true
                font.letterSpacing: 3
                color: Core.Palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
                // Pops in as the login title does.
                scale: 0.3
                opacity: 0
                Component.onCompleted: popIn.start()
                ParallelAnimation {
                    id: popIn
                    NumberAnimation { target: heading; property: "scale"; to: 1; duration: 500; easing.type: Easing.OutBack }
                    NumberAnimation { target: heading; property: "opacity"; to: 1; duration: 300 }
                }
            }
        }

        Column {
            anchors.top: band.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 50
            anchors.rightMargin: 50
            spacing: 22

            KitPasswordField {
                id: newField
                width: parent.width
                size: "large"
                placeholderText: PasswordTexts.newPlaceholder
                accessibleName: PasswordTexts.newPassword
                text: screen.newPassword
                errorMessage: screen.newPasswordError
                validateOnBlur: false
                onTextEdited: screen.newPassword = text
                onEditingFinished: screen.validateField("newPassword")
                onAccepted: confirmField.forceInputFocus()
            }
            KitPasswordField {
                id: confirmField
                width: parent.width
                size: "large"
                placeholderText: PasswordTexts.confirmPlaceholder
                accessibleName: PasswordTexts.confirmPassword
                text: screen.confirmPassword
                errorMessage: screen.confirmPasswordError
                validateOnBlur: false
                onTextEdited: screen.confirmPassword = text
                onEditingFinished: screen.validateField("confirmPassword")
                onAccepted: screen.submit()
            }
            KitButton {
                id: submit
                width: parent.width
                size: "large"
                type: "primary"
                text: PasswordTexts.title
                busy: screen.loading
                onClicked: screen.submit()
                background: Rectangle {
                    radius: 4
                    color: submit.down ? Qt.darker(Core.Palette.signInButton, 1.2)
                           : submit.hovered && !submit.busy ? Qt.lighter(Core.Palette.signInButton, 1.25)
                           : Core.Palette.signInButton
                    opacity: submit.busy ? 0.75 : 1
                }
            }
        }
    }
}
