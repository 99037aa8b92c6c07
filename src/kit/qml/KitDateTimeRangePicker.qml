import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Qt 6.4 cannot hand a bound component (pragma ComponentBehavior: Bound) to a loader or a layer,
// and this file does: its components reach the file's ids through their context, which qmllint
// reports as unqualified access.
// qmllint disable unqualified

// Date-and-time range picker: two ends "YYYY-MM-DD HH:mm:ss", each chosen on a calendar with a time
// of day, or typed. periodPicked(begin, end) reports a change (both "" when cleared); `begin` and
// `end` follow their bindings.
FocusScope {
    id: root

    property string begin: ""
    property string end: ""
    property string beginPlaceholder: KitTexts.beginTime
    property string endPlaceholder: KitTexts.endTime
    property string separator: KitTexts.rangeSeparator
    property string size: Core.Palette.componentSize

    signal periodPicked(string begin, string end)

    function pad(n) { return (n < 10 ? "0" : "") + n; }
    function dayText(d) { return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()); }
    // An invalid date for anything but a moment that exists, written "YYYY-MM-DD HH:MM:SS".
    function parse(text) { return Core.Format.parseDateTime(text); }
    function valid(text) { return !isNaN(parse(text).getTime()); }

    implicitWidth: 400
    implicitHeight: Core.Palette.controlHeightFor(size)

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Core.Palette.backgroundBase
        border.width: 1
        border.color: (beginEnd.activeFocus || endEnd.activeFocus) ? Core.Palette.primary
                      : hover.hovered ? Core.Palette.textDisabled : Core.Palette.border
    }
    HoverHandler { id: hover }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 30
        spacing: 4
        EleIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "Calendar"
            size: 14
            color: Core.Palette.textPlaceholder
        }
        Loader {
            id: beginEnd
            width: (parent.width - 14 - sep.width - 12) / 2
            height: parent.height
            sourceComponent: endField
            property bool isBegin: true
        }
        KitLabel {
            id: sep
            anchors.verticalCenter: parent.verticalCenter
            text: root.separator
            color: Core.Palette.textRegular
            font.pixelSize: Core.FontSize.body
        }
        Loader {
            id: endEnd
            width: beginEnd.width
            height: parent.height
            sourceComponent: endField
            property bool isBegin: false
        }
    }

    Item {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        readonly property bool shown: hover.hovered && (root.begin.length > 0 || root.end.length > 0)
        EleIcon { anchors.centerIn: parent; visible: parent.shown; name: "CircleClose"; size: 14; color: Core.Palette.textPlaceholder }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            enabled: parent.shown
            cursorShape: Qt.PointingHandCursor
            onClicked: root.periodPicked("", "")
        }
        Accessible.role: Accessible.Button
        Accessible.name: KitTexts.clear
        Accessible.ignored: !shown
    }

    Component {
        id: endField
        Item {
            id: end
            // Which end the loader that made this one shows: a property qmllint cannot see on an Item.
            readonly property bool isBegin: parent ? parent.isBegin : true // qmllint disable type
            readonly property string value: isBegin ? root.begin : root.end
            function closePicker() { picker.close(); }

            // A list left open must not outlive the control when its dialog closes.
            Connections {
                target: root
                function onVisibleChanged() {
                    if (!root.visible)
                        end.closePicker();
                }
            }
            function report(text) {
                if (isBegin)
                    root.periodPicked(text, root.end);
                else
                    root.periodPicked(root.begin, text);
            }

            T.TextField {
                id: input
                anchors.fill: parent
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font.family: Core.Palette.fontFamily
                font.pixelSize: Core.FontSize.body
                color: Core.Palette.textRegular
                placeholderText: end.isBegin ? root.beginPlaceholder : root.endPlaceholder
                placeholderTextColor: Core.Palette.textPlaceholder
                text: end.value
                selectByMouse: true
                leftPadding: 0
                rightPadding: 0
                background: null
                Accessible.name: placeholderText
                Accessible.role: Accessible.EditableText
                onEditingFinished: {
                    if (text === end.value)
                        return;
                    if (root.valid(text) || text.length === 0)
                        end.report(text);
                    else
                        text = end.value;
                }
                TapHandler { onTapped: picker.open() }
            }

            T.Popup {
                id: picker
                y: end.height + 6
                padding: 12
                width: 7 * 36 + 2 * padding
                height: pickerBody.implicitHeight + 2 * padding
                closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                property date chosen: root.valid(end.value) ? root.parse(end.value) : new Date()
                onAboutToShow: {
                    chosen = root.valid(end.value) ? root.parse(end.value) : new Date();
                    timeInput.text = end.isBegin && !root.valid(end.value) ? "00:00:00"
                                     : root.pad(chosen.getHours()) + ":" + root.pad(chosen.getMinutes()) + ":"
                                       + root.pad(chosen.getSeconds());
                }
                background: Rectangle { color: Core.Palette.backgroundBase; border.color: Core.Palette.borderLight; radius: 4 }
                contentItem: Column {
                    id: pickerBody
                    spacing: 8
                    KitCalendarPanel {
                        id: calendar
                        selected: picker.chosen
                        onDayClicked: (day) => picker.chosen = day
                    }
                    Row {
                        spacing: 8
                        KitTextField {
                            id: timeInput
                            width: 120
                            placeholderText: "HH:mm:ss"
                            validator: RegularExpressionValidator { regularExpression: /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d$/ }
                        }
                        KitButton {
                            text: KitTexts.ok
                            type: "primary"
                            size: "small"
                            anchors.verticalCenter: timeInput.verticalCenter
                            enabled: timeInput.acceptableInput
                            onClicked: {
                                picker.close();
                                end.report(root.dayText(picker.chosen) + " " + timeInput.text);
                            }
                        }
                    }
                }
            }
        }
    }
}
