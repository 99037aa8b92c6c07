pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Colour picker: a swatch showing the colour; clicking it opens a panel with preset colours and a
// text box for any colour ("#rrggbb", or "rgba(r, g, b, a)" when `showAlpha`). picked(text)
// reports a choice ("" for the clear action); `value` follows its binding.
Item {
    id: root

    property string value: ""
    property bool showAlpha: false
    property string accessibleName: ""
    readonly property bool opened: popup.opened

    signal picked(string value)

    /// @p text as a colour; QML reads "#rrggbb" and names itself but not "rgb()"/"rgba()" texts.
    function colourOf(text) {
        const m = /^rgba?\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*(?:,\s*([\d.]+)\s*)?\)$/.exec(text.trim())
        if (m)
            return Qt.rgba(m[1] / 255, m[2] / 255, m[3] / 255, m[4] === undefined ? 1 : Number(m[4]))
        return text.length > 0 ? text : "transparent"
    }

    readonly property var presets: ["#409eff", "#67c23a", "#e6a23c", "#f56c6c", "#909399",
        "#222d32", "#2f4050", "#545c64", "#ffffff", "#e6e6e6", "#000000", "#1e90ff", "#ff4500", "#c71585"]

    implicitWidth: 32
    implicitHeight: 32
    opacity: enabled ? 1 : 0.6

    Rectangle {
        id: swatch
        objectName: "swatch"
        anchors.fill: parent
        radius: 4
        border.width: 1
        border.color: swatchArea.activeFocus ? Core.Palette.primary : Core.Palette.border
        color: Core.Palette.backgroundBase
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: 2
            color: root.colourOf(root.value)
            border.width: 1
            border.color: Core.Palette.border
        }
        MouseArea {
            id: swatchArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: root.accessibleName
            onClicked: popup.open()
            Keys.onReturnPressed: popup.open()
            Keys.onSpacePressed: popup.open()
        }
    }

    T.Popup {
        id: popup
        objectName: "colorPanel"
        y: root.height + 4
        x: root.width - width
        width: 228
        // A template popup has no size of its own: without this its background is 0 px high and the
        // rows under the panel show through it.
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 8
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        onOpened: field.text = root.value
        background: Rectangle {
            color: Core.Palette.backgroundBase
            radius: 4
            border.color: Core.Palette.borderLight
        }
        contentItem: Column {
            spacing: 8
            Grid {
                columns: 7
                spacing: 6
                Repeater {
                    model: root.presets
                    delegate: Rectangle {
                        required property string modelData
                        width: 24
                        height: 24
                        radius: 3
                        color: modelData
                        border.width: 1
                        border.color: Core.Palette.border
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: field.text = parent.modelData
                        }
                    }
                }
            }
            KitTextField {
                id: field
                objectName: "colorText"
                width: 212
                size: "small"
                accessibleName: root.accessibleName
                placeholderText: root.showAlpha ? "rgba(0, 0, 0, 0.2)" : "#409eff"
                onAccepted: ok.clicked()
            }
            Row {
                spacing: 8
                anchors.right: parent.right
                KitButton {
                    size: "small"
                    text: KitTexts.clear
                    onClicked: { popup.close(); root.picked("") }
                }
                KitButton {
                    id: ok
                    size: "small"
                    type: "primary"
                    text: KitTexts.ok
                    onClicked: { popup.close(); root.picked(field.text.trim()) }
                }
            }
        }
    }
}
