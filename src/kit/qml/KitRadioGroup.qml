pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core as Core

// A row of radio buttons: `model` is a list of {label, value}; `value` the chosen one.
// picked(value) reports the operator's choice.
Row {
    id: root

    property var model: []
    property var value: undefined
    property string size: Core.Palette.componentSize
    property string errorMessage: ""

    signal picked(var value)

    spacing: 30
    height: Core.Palette.controlHeightFor(size)

    Repeater {
        model: root.model
        delegate: Item {
            id: option
            required property var modelData
            readonly property bool checked: modelData.value === root.value
            width: dot.width + 8 + label.implicitWidth
            height: root.height
            activeFocusOnTab: true

            Rectangle {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: option.checked ? Core.Palette.primary : Core.Palette.backgroundBase
                border.width: 1
                border.color: option.checked || area.containsMouse || option.activeFocus ? Core.Palette.primary
                                                                                         : Core.Palette.border
                Rectangle {
                    anchors.centerIn: parent
                    width: 4
                    height: 4
                    radius: 2
                    color: Core.Palette.textOnFill
                    visible: option.checked
                }
            }
            KitLabel {
                id: label
                anchors.left: dot.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: String(option.modelData.label)
                font.pixelSize: Core.FontSize.body
                color: option.checked ? Core.Palette.primary : Core.Palette.textRegular
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.picked(option.modelData.value)
            }
            Keys.onSpacePressed: root.picked(modelData.value)
            Keys.onReturnPressed: root.picked(modelData.value)
            Keys.onEnterPressed: root.picked(modelData.value)

            Rectangle {
                objectName: "focusRing"
                anchors.fill: parent
                anchors.margins: -3
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: Core.Palette.primaryLight5
                visible: option.activeFocus
                Accessible.ignored: true
            }
            Accessible.role: Accessible.RadioButton
            Accessible.name: String(modelData.label)
            Accessible.checked: checked
            Accessible.checkable: true
        }
    }
}
