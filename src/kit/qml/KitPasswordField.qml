import QtQuick
import Mattress.Core as Core
import Mattress.Kit

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// Password field: masked unless `showPassword` is set; the eye mark at its end toggles it.
KitTextField {
    id: root

    property bool showPassword: false

    echoMode: showPassword ? TextInput.Normal : TextInput.Password
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    suffix: Component {
        // A toggle of its own in the tab order, right after the text it shows or hides.
        KitIconButton {
            id: eye
            objectName: "showPasswordToggle"
            width: root.iconSize + 2
            height: root.iconSize + 2
            onClicked: root.showPassword = !root.showPassword
            // Named after its field, so that two password fields on one screen keep their toggles apart.
            accessibleName: KitTexts.show + (root.accessibleName.length > 0 ? root.accessibleName : KitTexts.password)
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: root.showPassword

            contentItem: IconGlyph {
                // The open eye offers to show the password, the struck one to hide it again.
                name: root.showPassword ? "icon-yincangmima" : "icon-xianshimima"
                size: root.iconSize + 2
                color: eye.hovered ? Core.Palette.textSecondary : Core.Palette.textPlaceholder
            }
        }
    }
}
