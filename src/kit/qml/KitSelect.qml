pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Drop-down list: `model` is a list of {label, value, disabled}; `value` is the chosen entry's value
// (undefined for none). A filterable list narrows its entries to those containing the typed text.
// picked(value) reports the operator's choice (undefined when cleared); `value` follows its binding.
FocusScope {
    id: root

    property var model: []
    property var value: undefined
    property string placeholderText: ""
    property string size: Core.Palette.componentSize
    property bool clearable: false
    property bool filterable: false
    property string errorMessage: ""
    /// Entries shown in the list before it scrolls.
    property int visibleEntries: 7
    property string accessibleName: placeholderText
    /// Called for each entry to decide whether it can be chosen (besides its own `disabled`).
    property var isDisabled: null

    /// The list is open.
    readonly property bool opened: popup.opened

    signal picked(var value)
    signal blurred()

    readonly property int currentIndex: {
        for (let i = 0; i < model.length; ++i) {
            if (model[i].value === value)
                return i;
        }
        return -1;
    }
    readonly property string currentLabel: currentIndex >= 0 ? String(model[currentIndex].label) : ""
    property string filterText: ""
    readonly property var shown: {
        if (!filterable || filterText.length === 0)
            return model;
        const out = [];
        for (let i = 0; i < model.length; ++i) {
            if (String(model[i].label).indexOf(filterText) >= 0)
                out.push(model[i]);
        }
        return out;
    }

    function entryDisabled(entry) {
        return entry.disabled === true || (typeof isDisabled === "function" && isDisabled(entry));
    }
    function choose(entry) {
        if (entryDisabled(entry))
            return;
        popup.close();
        filterText = "";
        field.text = String(entry.label);
        picked(entry.value);
    }
    function close() { popup.close(); }
    function open() {
        filterText = "";
        // A filterable list starts from an empty line to type into; the kept entry stands in the
        // placeholder meanwhile and comes back when the list closes without a choice.
        if (filterable)
            field.text = "";
        // Open upwards when the list would not fit below the control (a chooser in a bottom bar).
        const bottom = root.mapToItem(null, 0, root.height).y;
        const windowHeight = root.Window.window ? root.Window.window.height : bottom;
        popup.y = windowHeight - bottom < popup.implicitHeight + 8 ? -popup.implicitHeight - 4 : root.height + 4;
        popup.open();
        const at = Math.max(0, shown.indexOf(model[currentIndex]));
        list.positionViewAtIndex(at, ListView.Center);
    }

    // A list left open must not outlive the control when its dialog closes.
    onVisibleChanged: if (!visible) popup.close()
    implicitWidth: 220
    implicitHeight: Core.Palette.controlHeightFor(size)

    onCurrentLabelChanged: if (!field.activeFocus) field.text = currentLabel
    Component.onCompleted: field.text = currentLabel

    T.TextField {
        id: field
        objectName: "selectInput"
        anchors.fill: parent
        focus: true
        readOnly: !root.filterable
        // A label longer than the box shows its start, not the tail the cursor would scroll to.
        autoScroll: activeFocus && root.filterable
        font.family: Core.Palette.fontFamily
        font.pixelSize: Core.Palette.fontSizeFor(root.size)
        color: Core.Palette.textRegular
        placeholderText: root.currentLabel.length > 0 && root.filterable && popup.opened ? root.currentLabel
                                                                                       : root.placeholderText
        placeholderTextColor: Core.Palette.textPlaceholder
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 11
        rightPadding: 30
        topPadding: 0
        bottomPadding: 0
        selectByMouse: root.filterable
        Accessible.name: root.accessibleName
        Accessible.role: Accessible.ComboBox
        Accessible.description: root.errorMessage
        onTextEdited: {
            root.filterText = text;
            if (!popup.opened)
                popup.open();
        }
        onActiveFocusChanged: {
            if (activeFocus && root.filterable) {
                // Typing replaces the kept entry and narrows the list.
                selectAll();
            } else if (!activeFocus) {
                popup.close();
                text = root.currentLabel;
                root.filterText = "";
                root.blurred();
            }
        }
        Keys.onDownPressed: if (!popup.opened) root.open()
        // Escape closes the open list only, not the dialog around it.
        Keys.onEscapePressed: (event) => {
            if (popup.opened) {
                popup.close();
                event.accepted = true;
            } else {
                event.accepted = false;
            }
        }
        Keys.onReturnPressed: {
            if (popup.opened && root.shown.length > 0)
                root.choose(root.shown[Math.max(0, list.currentIndex)]);
            else
                root.open();
        }
        TapHandler { onTapped: popup.opened ? popup.close() : root.open() }
        // The template draws no placeholder of its own.
        Text {
            objectName: "placeholder"
            x: field.leftPadding
            width: field.width - field.leftPadding - field.rightPadding
            height: field.height
            text: field.placeholderText
            textFormat: Text.PlainText
            font: field.font
            color: field.placeholderTextColor
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            visible: field.length === 0 && field.preeditText.length === 0
            Accessible.ignored: true
        }
        background: Rectangle {
            radius: 4
            color: field.enabled ? Core.Palette.backgroundBase : Core.Palette.background
            border.width: 1
            border.color: root.errorMessage.length > 0 ? Core.Palette.danger
                          : (field.activeFocus || popup.opened) ? Core.Palette.primary : Core.Palette.border
        }
    }

    Item {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        readonly property bool showClear: root.clearable && root.currentIndex >= 0 && hover.hovered
        EleIcon {
            anchors.centerIn: parent
            name: parent.showClear ? "CircleClose" : "ArrowDown"
            size: 14
            color: Core.Palette.textPlaceholder
            rotation: !parent.showClear && popup.opened ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 150 } }
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            enabled: parent.showClear
            cursorShape: Qt.PointingHandCursor
            onClicked: { field.text = ""; root.picked(undefined); }
        }
        Accessible.role: Accessible.Button
        Accessible.name: KitTexts.clear
        Accessible.ignored: !showClear
    }
    HoverHandler { id: hover }

    T.Popup {
        id: popup
        y: root.height + 4
        width: root.width
        padding: 4
        implicitHeight: Math.min(list.contentHeight, 34 * root.visibleEntries) + 8
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        // Left without a choice (Escape, a click elsewhere, the arrow): the line shows the kept entry.
        onClosed: {
            root.filterText = "";
            if (!field.activeFocus || field.text !== root.currentLabel)
                field.text = root.currentLabel;
        }
        background: Rectangle {
            color: Core.Palette.backgroundBase
            border.color: Core.Palette.borderLight
            radius: 4
        }
        contentItem: ListView {
            id: list
            clip: true
            model: root.shown
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: T.ScrollBar {
                width: 6
                contentItem: Rectangle { radius: 3; color: Core.Palette.borderLight }
            }
            delegate: Rectangle {
                id: entry
                required property var modelData
                required property int index
                readonly property bool disabledEntry: root.entryDisabled(modelData)
                readonly property bool chosen: modelData.value === root.value
                width: ListView.view.width
                height: 34
                color: !disabledEntry && (area.containsMouse || list.currentIndex === index) ? Core.Palette.background
                                                                                           : "transparent"
                KitLabel {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    verticalAlignment: Text.AlignVCenter
                    text: String(entry.modelData.label)
                    textFormat: Text.PlainText
                    font.pixelSize: Core.FontSize.body
                    font.bold: entry.chosen
                    color: entry.disabledEntry ? Core.Palette.textPlaceholder
                           : entry.chosen ? Core.Palette.primary : Core.Palette.textRegular
                    elide: Text.ElideRight
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: entry.disabledEntry ? Qt.ForbiddenCursor : Qt.PointingHandCursor
                    onClicked: root.choose(entry.modelData)
                }
                Accessible.role: Accessible.ListItem
                Accessible.name: String(modelData.label)
            }
        }
    }

    KitLabel {
        objectName: "validationMessage"
        anchors.top: parent.bottom
        anchors.topMargin: 2
        visible: root.errorMessage.length > 0
        text: root.errorMessage
        textFormat: Text.PlainText
        color: Core.Palette.danger
        font.pixelSize: Core.FontSize.small
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
