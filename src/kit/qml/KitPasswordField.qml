import QtQuick
import Mattress.Core
import Mattress.Core as Core

// Password field: masked unless `showPassword` is set; the eye mark at its end toggles it.
KitTextField {
    id: root

    property bool showPassword: false

    echoMode: showPassword ? TextInput.Normal : TextInput.Password
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    suffix: Component {
        Item {
            width: root.iconSize + 2
            height: root.iconSize + 2

            IconGlyph {
                anchors.centerIn: parent
                // The open eye offers to show the password, the struck one to hide it again.
                name: root.showPassword ? "icon-yincangmima" : "icon-xianshimima"
                size: root.iconSize + 2
                color: eyeArea.containsMouse ? Core.Palette.textSecondary : Core.Palette.textPlaceholder
            }
            MouseArea {
                id: eyeArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.showPassword = !root.showPassword
            }
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: root.showPassword
            Accessible.name: root.showPassword ? "隐藏密码" : "显示密码"
        }
    }
}
