import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Lock
import Mattress.Kit

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// The lock screen: it exists while the lock is armed and covers the whole window once the countdown
// has run out. Layers, back to front: white mask, picture, cover with the clock, unlock panel. It
// only hides: the board behind it keeps running, speaking and notifying.
Item {
    id: root
    objectName: "lockScreen"

    // Its host is the lock's layer of the window (see AppRoot): a modal popup above every dialog and
    // box a page may have left open, under the alarm modal and the corner notifications.

    // How far up the cover must be pushed before it lets go.
    readonly property int releaseDistance: 400

    property bool pressed: false
    property real pressY: 0
    property real moveDifference: 0
    property real transparency: 1
    property bool coverGone: false

    LockScreenController {
        id: controller
        objectName: "lockController"
        stores: App.stores
        account: App.account
        onReloadRequested: App.reload()
        onShowPanelChanged: if (showPanel) panelFocus.start()
        onRefused: passwordField.text = ""
    }
    readonly property alias controller: controller

    visible: controller.showLockScreen
    // Everything below stays untouchable while the lock is up.
    MouseArea {
        anchors.fill: parent
        enabled: root.visible
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
    // Keys must not reach a field of the page hidden behind.
    Keys.onPressed: event => event.accepted = true
    onVisibleChanged: if (visible) root.forceActiveFocus()

    Rectangle { anchors.fill: parent; color: Core.Palette.pictureBackdrop }

    Image {
        anchors.fill: parent
        source: Assets.url("login-bg")
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // A slight veil instead of a blur: the software renderer draws no shader effects.
        Rectangle {
            anchors.fill: parent
            color: Core.Palette.pictureBackdrop
            opacity: controller.showPanel ? 0.15 : 0
        }
    }

    Item {
        id: cover
        objectName: "lockCover"
        width: root.width
        height: root.height
        y: root.coverGone ? -root.height : Math.min(0, root.moveDifference)
        opacity: root.transparency
        visible: !controller.showPanel || slideOff.running
        Behavior on y {
            enabled: !root.pressed
            NumberAnimation { duration: 300 }
        }

        MouseArea {
            id: dragArea
            objectName: "lockCoverDrag"
            anchors.fill: parent
            onPressed: mouse => root.pressCover(mouse.y + cover.y)
            onPositionChanged: mouse => root.moveCover(mouse.y + cover.y)
            onReleased: root.releaseCover()
            onCanceled: root.releaseCover()
        }

        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 30
            anchors.bottomMargin: 50
            Row {
                KitLabel {
                    objectName: "lockTime"
                    text: controller.timeText
                    color: Core.Palette.textOnFill
                    font.pixelSize: Core.FontSize.clock
                }
                KitLabel {
                    anchors.baseline: parent.children[0].baseline
                    text: controller.secondsText
                    color: Core.Palette.textOnFill
                    font.pixelSize: Core.FontSize.subtitle
                    leftPadding: 6
                }
            }
            KitLabel {
                objectName: "lockDate"
                text: controller.dateText
                color: Core.Palette.textOnFill
                font.pixelSize: Core.FontSize.display
            }
        }

        Rectangle {
            id: upButton
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 30
            anchors.bottomMargin: 50
            width: 40
            height: 40
            radius: 20
            clip: true
            color: upHover.hovered ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.1)
            border.width: 1
            border.color: upHover.hovered ? Qt.rgba(1, 1, 1, 0.5) : Qt.rgba(1, 1, 1, 0.3)
            opacity: upHover.hovered ? 1 : 0.8
            Behavior on opacity { NumberAnimation { duration: 300 } }
            Accessible.role: Accessible.StaticText
            Accessible.name: LockTexts.slideToUnlock
            HoverHandler { id: upHover }
            KitShadow {
                anchors.fill: parent
                z: -1
                radius: 20
                blur: 8
                color: Core.Palette.pictureBackdrop
                visible: upHover.hovered
            }
            EleIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                y: upHover.hovered ? -height : (parent.height - height) / 2
                name: "ele-Top"
                size: 16
                color: Core.Palette.textOnFill
                Behavior on y { NumberAnimation { duration: 300 } }
            }
            KitLabel {
                anchors.centerIn: parent
                text: LockTexts.slideToUnlock
                color: Core.Palette.textOnFill
                font.pixelSize: Core.FontSize.small
                opacity: upHover.hovered ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 300 } }
            }
        }

        NumberAnimation {
            id: slideOff
            target: cover
            property: "y"
            to: -root.height
            duration: 300
            onFinished: root.coverGone = true
        }
    }

    Item {
        id: panel
        objectName: "lockPanel"
        anchors.fill: parent
        visible: controller.showPanel
        opacity: controller.showPanel ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }

        Column {
            id: panelColumn
            anchors.centerIn: parent
            width: 360
            spacing: 0
            transform: Scale {
                origin.x: panelColumn.width / 2
                xScale: controller.showPanel ? 1 : 0
                Behavior on xScale { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 180
                height: 180
                radius: 90
                color: Qt.rgba(1, 1, 1, 0.6)
                clip: true
                Image {
                    anchors.centerIn: parent
                    width: 120
                    height: 120
                    source: Assets.url("app-icon")
                    fillMode: Image.PreserveAspectFit
                }
            }
            KitLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 15
                bottomPadding: 30
                text: LockTexts.displayName
                color: Core.Palette.textOnFill
                font.pixelSize: Core.FontSize.lockUser
            }
            KitTextField {
                id: userNameField
                objectName: "lockUserNameField"
                visible: controller.asksUserName
                width: parent.width
                size: "large"
                placeholderText: LockTexts.userNamePlaceholder
                accessibleName: LockTexts.userName
                prefixIcon: "ele-User"
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                onAccepted: passwordField.forceActiveFocus()
            }
            Item { width: 1; height: userNameField.visible ? 12 : 0 }
            KitPasswordField {
                id: passwordField
                objectName: "lockPasswordField"
                width: parent.width
                size: "large"
                placeholderText: LockTexts.passwordPlaceholder
                accessibleName: LockTexts.password
                enabled: !controller.busy
                onAccepted: root.submit()
                suffix: Component {
                    KitIconButton {
                        objectName: "lockSubmit"
                        width: 46
                        height: 30
                        accessibleName: LockTexts.unlock
                        onClicked: root.submit()
                        background: Rectangle { color: Core.Palette.backgroundBase }
                        contentItem: Item {
                            EleIcon {
                                anchors.centerIn: parent
                                name: "ele-Right"
                                size: 16
                                color: Core.Palette.textRegular
                            }
                        }
                    }
                }
            }
            // On the lock's picture red text is hard to read: the refusal sits on a light band.
            Item { width: 1; height: 6; visible: lockError.visible }
            KitLabel {
                id: lockError
                objectName: "lockError"
                width: parent.width
                leftPadding: 8
                rightPadding: 8
                topPadding: 4
                bottomPadding: 4
                text: controller.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Core.Palette.dangerDark2
                font.pixelSize: Core.FontSize.body
                visible: text.length > 0
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: 4
                    color: Core.Palette.dangerLight9
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 30
            anchors.bottomMargin: 30
            spacing: 15
            Repeater {
                model: ["ele-Microphone", "ele-AlarmClock", "ele-SwitchButton"]
                delegate: EleIcon {
                    required property string modelData
                    name: modelData
                    size: 20
                    color: Core.Palette.textOnFill
                    opacity: iconHover.hovered ? 1 : 0.8
                    HoverHandler { id: iconHover }
                }
            }
        }
    }

    Timer {
        id: panelFocus
        interval: 300
        onTriggered: (controller.asksUserName ? userNameField : passwordField).forceActiveFocus()
    }

    function submit() {
        controller.unlock(userNameField.text, passwordField.text)
    }

    function pressCover(y) {
        root.pressed = true
        root.pressY = y
    }

    function moveCover(y) {
        if (!root.pressed || slideOff.running || root.coverGone)
            return
        root.moveDifference = y - root.pressY
        root.transparency = Math.max(0, root.transparency - 1 / 200)
        if (root.moveDifference >= 0)
            return
        if (root.moveDifference < -root.releaseDistance) {
            root.pressed = false
            slideOff.from = cover.y
            slideOff.start()
            controller.uncover()
        }
    }

    function releaseCover() {
        root.pressed = false
        root.transparency = 1
        if (!slideOff.running && !root.coverGone)
            root.moveDifference = 0
    }
}
