import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Single-line text field: optional icon in front, clear button, placeholder, and a validation
// message drawn under the field (in the room the form leaves between its rows).
//
// Validation: `rules` is a list of {required, message} (also {pattern, message} and
// {validator: function(value) -> message or ""}); validate() checks them in order, shows the
// first failing message and returns whether the value passed. It runs on focus loss and when the
// form submits.
FocusScope {
    id: root

    property string size: Core.Palette.componentSize
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias readOnly: input.readOnly
    property alias maximumLength: input.maximumLength
    property alias validator: input.validator
    property alias inputMethodHints: input.inputMethodHints
    property alias horizontalAlignment: input.horizontalAlignment
    property alias acceptableInput: input.acceptableInput
    property alias input: input
    /// Icon in front of the text, as SvgIcon takes it ("ele-User").
    property string prefixIcon: ""
    property bool clearable: false
    /// Extra mark at the end of the field (the password field's eye).
    property Component suffix: null
    /// Name read by screen readers and UI tests; the placeholder when empty.
    property string accessibleName: ""

    property var rules: []
    property string errorMessage: ""
    property bool validateOnBlur: true
    readonly property bool hasError: errorMessage.length > 0

    signal accepted()
    signal editingFinished()
    signal textEdited()
    signal cleared()

    function validate() {
        const value = input.text;
        for (let i = 0; i < rules.length; ++i) {
            const rule = rules[i];
            let failed = false;
            let message = rule.message !== undefined ? rule.message : "";
            if (rule.required && value.trim().length === 0)
                failed = true;
            else if (rule.pattern !== undefined && value.length > 0 && !rule.pattern.test(value))
                failed = true;
            else if (typeof rule.validator === "function") {
                const verdict = rule.validator(value);
                if (typeof verdict === "string" && verdict.length > 0) {
                    failed = true;
                    message = verdict;
                }
            }
            if (failed) {
                errorMessage = message;
                return false;
            }
        }
        errorMessage = "";
        return true;
    }

    function clearValidate() {
        errorMessage = "";
    }

    function forceInputFocus() {
        input.forceActiveFocus();
    }

    readonly property int iconSize: size === "large" ? 16 : size === "small" ? 12 : 14
    readonly property int sidePadding: size === "large" ? 15 : size === "small" ? 7 : 11
    readonly property bool showClear: clearable && !input.readOnly && input.enabled && input.text.length > 0
                                      && (hover.hovered || input.activeFocus)

    implicitWidth: 220
    implicitHeight: Core.Palette.controlHeightFor(size)
    activeFocusOnTab: false

    Accessible.ignored: true

    HoverHandler {
        id: hover
        cursorShape: Qt.IBeamCursor
    }

    T.TextField {
        id: input
        objectName: "input"
        anchors.fill: parent
        focus: true
        clip: true
        // A text longer than the box shows its start until the operator works in it; following the
        // cursor to the end would show only the tail of a value set from outside.
        autoScroll: activeFocus
        font.family: Core.Palette.fontFamily
        font.pixelSize: Core.Palette.fontSizeFor(root.size)
        color: enabled ? Core.Palette.textRegular : Core.Palette.textPlaceholder
        placeholderTextColor: Core.Palette.textPlaceholder
        selectionColor: Core.Palette.primaryLight5
        selectedTextColor: Core.Palette.textPrimary
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        persistentSelection: false
        passwordCharacter: "\u2022"
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        leftPadding: root.sidePadding + (root.prefixIcon.length > 0 ? root.iconSize + 8 : 0)
        rightPadding: root.sidePadding
                      + (root.clearable ? root.iconSize + 8 : 0)
                      + (suffixLoader.item ? (suffixLoader.item as Item).width + 8 : 0)
        topPadding: 0
        bottomPadding: 0

        Accessible.name: root.accessibleName.length > 0 ? root.accessibleName : placeholderText
        Accessible.role: Accessible.EditableText
        // No Accessible.passwordEdit here: the field reports a masked echo mode by itself, and
        // setting that flag by hand leaves the field without its name on Qt 6.4.
        Accessible.description: root.errorMessage

        onAccepted: root.accepted()
        onEditingFinished: root.editingFinished()
        onTextEdited: root.textEdited()
        onActiveFocusChanged: {
            if (!activeFocus && root.validateOnBlur && root.rules.length > 0)
                root.validate();
        }

        Text {
            x: input.leftPadding
            width: input.width - input.leftPadding - input.rightPadding
            height: input.height
            text: input.placeholderText
            font: input.font
            color: input.placeholderTextColor
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: input.horizontalAlignment
            elide: Text.ElideRight
            visible: input.length === 0 && input.preeditText.length === 0
            Accessible.ignored: true
        }

        background: Rectangle {
            radius: root.size === "small" ? 3 : 4
            color: input.enabled ? Core.Palette.backgroundBase : Core.Palette.background
            border.width: 1
            border.color: root.hasError ? Core.Palette.danger
                          : input.activeFocus ? Core.Palette.primary
                          : hover.hovered && input.enabled ? Core.Palette.textDisabled : Core.Palette.border
            Behavior on border.color { ColorAnimation { duration: 150 } }
        }
    }

    SvgIcon {
        anchors.left: parent.left
        anchors.leftMargin: root.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        visible: root.prefixIcon.length > 0
        name: root.prefixIcon
        size: root.iconSize
        color: Core.Palette.textPlaceholder
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: root.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Item {
            width: root.iconSize
            height: root.iconSize
            visible: root.clearable
            anchors.verticalCenter: parent.verticalCenter

            EleIcon {
                anchors.centerIn: parent
                name: "CircleClose"
                size: root.iconSize
                color: clearArea.containsMouse ? Core.Palette.textSecondary : Core.Palette.textPlaceholder
                visible: root.showClear
            }
            MouseArea {
                id: clearArea
                anchors.fill: parent
                anchors.margins: -4
                enabled: root.showClear
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    input.clear();
                    input.forceActiveFocus();
                    root.cleared();
                    root.textEdited();
                }
            }
            Accessible.role: Accessible.Button
            Accessible.name: KitTexts.clear
            Accessible.ignored: !root.showClear
        }

        Loader {
            id: suffixLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.suffix
        }
    }

    KitLabel {
        objectName: "validationMessage"
        anchors.top: parent.bottom
        anchors.topMargin: 2
        anchors.left: parent.left
        width: parent.width
        visible: root.hasError
        text: root.errorMessage
        color: Core.Palette.danger
        font.pixelSize: Core.FontSize.small
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // Without a message there is nothing to read: an empty, nameless entry only confuses.
        Accessible.ignored: !visible
    }
}
