pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Number box for whole numbers: typed fractions are rounded to the nearest whole number, the
// increase and decrease buttons sit stacked at the right end, the unit is a suffix inside the box.
// A typed or stepped number is kept within `minimum` to `maximum` (by default the range of a whole
// number the service and the record can hold, so that nothing wraps or turns negative). An emptied
// box has no value (`value` undefined). Edits are reported through
// valueEdited(value) when the box loses focus or Enter is pressed, and by the buttons at once;
// `value` itself follows its binding.
FocusScope {
    id: root

    property var value: undefined
    property string unit: ""
    property string placeholderText: ""
    property string size: Core.Palette.componentSize
    property int step: 1
    property real minimum: -2147483648
    property real maximum: 2147483647
    /// Message drawn under the box (the owner's validation).
    property string errorMessage: ""
    property string accessibleName: placeholderText
    readonly property bool hasValue: value !== undefined && value !== null && value !== ""

    signal valueEdited(var value)
    /// The box lost the focus (owners validate then).
    signal blurred()

    function textOf(v) {
        return (v === undefined || v === null || v === "") ? "" : String(v);
    }
    /// Typed text as the whole number it stands for; undefined for empty or non-numeric text.
    function parse(text) {
        const t = text.trim();
        if (t.length === 0)
            return undefined;
        const n = Number(t);
        return isFinite(n) ? clamp(Math.round(n)) : undefined;
    }
    function clamp(n) {
        return Math.max(minimum, Math.min(maximum, n));
    }
    function commit() {
        const v = parse(input.text);
        input.text = textOf(v);
        if (v !== value)
            valueEdited(v);
    }
    /// Shows @p v again: for an owner that refused an edit and keeps its value.
    function show(v) {
        input.text = textOf(v);
    }
    function stepBy(delta) {
        const base = hasValue ? Number(value) : 0;
        const v = clamp(Math.round(base + delta));
        input.text = textOf(v);
        valueEdited(v);
    }

    implicitWidth: 180
    implicitHeight: Core.Palette.controlHeightFor(size)

    onValueChanged: if (!input.activeFocus) input.text = textOf(value)
    Component.onCompleted: input.text = textOf(value)

    T.TextField {
        id: input
        objectName: "input"
        anchors.fill: parent
        focus: true
        font.family: Core.Palette.fontFamily
        font.pixelSize: Core.Palette.fontSizeFor(root.size)
        color: Core.Palette.textRegular
        placeholderText: root.placeholderText
        placeholderTextColor: Core.Palette.textPlaceholder
        selectByMouse: true
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 11
        rightPadding: 11 + buttons.width + (unitText.visible ? unitText.implicitWidth + 6 : 0)
        topPadding: 0
        bottomPadding: 0
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: RegularExpressionValidator { regularExpression: /^-?\d*(\.\d*)?$/ }
        Accessible.name: root.accessibleName
        Accessible.role: Accessible.SpinBox
        Accessible.description: root.errorMessage
        Keys.onUpPressed: root.stepBy(root.step)
        Keys.onDownPressed: root.stepBy(-root.step)
        onAccepted: root.commit()
        onActiveFocusChanged: {
            if (!activeFocus) {
                root.commit();
                root.blurred();
            }
        }
        background: Rectangle {
            radius: 4
            color: Core.Palette.backgroundBase
            border.width: 1
            border.color: root.errorMessage.length > 0 ? Core.Palette.danger
                          : input.activeFocus ? Core.Palette.primary : Core.Palette.border
        }
    }

    KitLabel {
        id: unitText
        visible: root.unit.length > 0
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.unit
        color: Core.Palette.textSecondary
        font.pixelSize: Core.Palette.fontSizeFor(root.size)
    }

    Column {
        id: buttons
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 1
        width: 30
        Repeater {
            model: [{ icon: "ArrowUp", delta: 1, name: KitTexts.increase }, { icon: "ArrowDown", delta: -1, name: KitTexts.decrease }]
            delegate: Rectangle {
                id: stepButton
                required property var modelData
                required property int index
                width: buttons.width
                height: buttons.height / 2
                color: area.containsMouse ? Core.Palette.primaryLight9 : Core.Palette.background
                radius: 3
                Rectangle { width: 1; height: parent.height; color: Core.Palette.border }
                Rectangle {
                    visible: stepButton.index === 1
                    width: parent.width; height: 1; color: Core.Palette.border
                }
                EleIcon {
                    anchors.centerIn: parent
                    name: stepButton.modelData.icon
                    size: 10
                    color: area.containsMouse ? Core.Palette.primary : Core.Palette.textRegular
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.stepBy(stepButton.modelData.delta * root.step)
                }
                Accessible.role: Accessible.Button
                Accessible.name: stepButton.modelData.name + root.accessibleName
            }
        }
    }

    KitLabel {
        objectName: "validationMessage"
        anchors.top: parent.bottom
        anchors.topMargin: 2
        anchors.left: parent.left
        visible: root.errorMessage.length > 0
        text: root.errorMessage
        color: Core.Palette.danger
        font.pixelSize: Core.FontSize.small
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
