import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core

// One labelled row of a form: the label in front (right-aligned in its column), the control
// after it. A required row marks its label with a red star.
RowLayout {
    id: root

    property string label: ""
    property int labelWidth: 100
    property bool required: false
    property string size: Core.Palette.componentSize
    default property alias content: slot.data

    spacing: 0
    Layout.fillWidth: true

    KitLabel {
        Layout.preferredWidth: root.labelWidth
        Layout.preferredHeight: Core.Palette.controlHeightFor(root.size)
        Layout.alignment: Qt.AlignTop
        visible: root.label.length > 0
        rightPadding: 12
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.StyledText
        text: (root.required ? "<font color=\"" + Core.Palette.danger + "\">*</font> " : "") + root.label
        font.pixelSize: Core.Palette.fontSizeFor(root.size)
        color: Core.Palette.textRegular
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: root.label
    }

    Item {
        id: slot
        Layout.fillWidth: true
        Layout.preferredHeight: childrenRect.height
        Layout.alignment: Qt.AlignTop
        // The control fills the row's width.
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => slot.width);
        }
    }
}
