import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// A modal message box: title, text, a confirm button and optionally a cancel button. Answers
// once through `answered(accepted)`: true only for the confirm button; the close mark, Escape
// and the cancel button answer false.
T.Popup {
    id: control

    property string title: ""
    property string text: ""
    property string confirmText: KitTexts.ok
    property string cancelText: KitTexts.cancel
    property bool showCancel: false
    /// "warning", "error", "info", "success": an icon of that kind before the text; "" for none.
    property string type: ""
    property bool answeredOnce: false

    signal answered(bool accepted)

    function answer(accepted) {
        if (answeredOnce)
            return;
        answeredOnce = true;
        close();
        answered(accepted);
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    x: Math.round(((parent ? parent.width : width) - width) / 2)
    y: Math.round(((parent ? parent.height : height) - height) / 2)
    padding: 0
    // Escape closes the box; a box closed by any way other than its buttons answers false.
    closePolicy: T.Popup.CloseOnEscape
    onClosed: if (!answeredOnce) { answeredOnce = true; answered(false); }
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.family: Core.Palette.fontFamily
    font.pixelSize: Core.FontSize.body

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { property: "scale"; from: 0.95; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    contentItem: Column {
        spacing: 0
        focus: true
        Keys.onReturnPressed: control.answer(true)
        Keys.onEnterPressed: control.answer(true)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: control.title

        Item {
            width: parent.width
            height: 44
            KitLabel {
                anchors.left: parent.left
                anchors.leftMargin: 15
                anchors.right: parent.right
                anchors.rightMargin: 44
                anchors.bottom: parent.bottom
                text: control.title
                textFormat: Text.PlainText
                font.pixelSize: Core.FontSize.title
                color: Core.Palette.textPrimary
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitIconButton {
                id: closeMark
                objectName: "messageBoxClose"
                anchors.top: parent.top
                anchors.topMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 12
                width: 24
                height: 24
                accessibleName: KitTexts.close
                onClicked: control.answer(false)
                contentItem: Item {
                    EleIcon {
                        anchors.centerIn: parent
                        name: "Close"
                        size: 16
                        color: closeMark.hovered ? Core.Palette.primary : Core.Palette.info
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: message.implicitHeight
            EleIcon {
                id: kindIcon
                objectName: "messageIcon"
                visible: control.type.length > 0
                x: 15
                y: 12
                size: 24
                name: control.type === "error" ? "CircleCloseFilled"
                      : control.type === "success" ? "SuccessFilled"
                      : control.type === "info" ? "InfoFilled" : "WarningFilled"
                color: control.type === "error" ? Core.Palette.danger
                       : control.type === "success" ? Core.Palette.success
                       : control.type === "info" ? Core.Palette.info : Core.Palette.warning
                Accessible.role: Accessible.Graphic
                Accessible.name: control.type
            }
            KitLabel {
                id: message
                objectName: "messageText"
                width: parent.width
                topPadding: 14
                bottomPadding: 14
                leftPadding: kindIcon.visible ? 15 + kindIcon.size + 12 : 15
                rightPadding: 15
                text: control.text
                // Names and messages in a box come from the service: shown as they are, never as markup,
                // and cut to what the box holds.
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 12
                elide: Text.ElideRight
                font.pixelSize: Core.FontSize.body
                lineHeight: 1.4
                color: Core.Palette.textRegular
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            width: parent.width
            height: buttons.height + 20
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.top: parent.top
                anchors.topMargin: 2
                spacing: 12
                KitButton {
                    visible: control.showCancel
                    size: "default"
                    text: control.cancelText
                    onClicked: control.answer(false)
                }
                KitButton {
                    id: confirmButton
                    type: "primary"
                    size: "default"
                    text: control.confirmText
                    focus: true
                    onClicked: control.answer(true)
                }
            }
        }
    }

    background: Item {
        implicitWidth: 420
        KitShadow {
            anchors.fill: parent
            blur: 18
            radius: 4
            offsetY: 6
            strength: 0.12
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: Core.Palette.backgroundBase
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }
}
