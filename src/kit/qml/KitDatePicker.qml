import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Date picker for one day: shows and reports the date as "YYYY-MM-DD"; clearable.
// datePicked(text) reports the choice, "" when cleared; `date` follows its binding.
FocusScope {
    id: root

    property string date: ""
    property string placeholderText: ""
    property string size: Core.Palette.componentSize
    property bool clearable: true
    property string errorMessage: ""

    signal datePicked(string date)

    function pad(n) { return (n < 10 ? "0" : "") + n; }
    function format(d) { return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()); }
    // An invalid date for anything but a day that exists, written "YYYY-MM-DD".
    function parse(text) { return Core.Format.parseDate(text); }

    function open() { popup.open(); }
    function close() { popup.close(); }

    // A list left open must not outlive the control when its dialog closes.
    onVisibleChanged: if (!visible) popup.close()
    implicitWidth: 240
    implicitHeight: Core.Palette.controlHeightFor(size)

    Rectangle {
        id: box
        anchors.fill: parent
        radius: 4
        color: Core.Palette.backgroundBase
        border.width: 1
        border.color: root.errorMessage.length > 0 ? Core.Palette.danger
                      : (popup.opened || root.activeFocus) ? Core.Palette.primary
                      : hover.hovered ? Core.Palette.textDisabled : Core.Palette.border

        EleIcon {
            id: calendarIcon
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "Calendar"
            size: 14
            color: Core.Palette.textPlaceholder
        }
        KitLabel {
            anchors.left: calendarIcon.right
            anchors.leftMargin: 8
            anchors.right: clear.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.date.length > 0 ? root.date : root.placeholderText
            color: root.date.length > 0 ? Core.Palette.textRegular : Core.Palette.textPlaceholder
            font.pixelSize: Core.Palette.fontSizeFor(root.size)
            elide: Text.ElideRight
        }
        Item {
            id: clear
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            readonly property bool shown: root.clearable && root.date.length > 0 && hover.hovered
            EleIcon {
                anchors.centerIn: parent
                visible: clear.shown
                name: "CircleClose"
                size: 14
                color: Core.Palette.textPlaceholder
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                enabled: clear.shown
                z: 2
                cursorShape: Qt.PointingHandCursor
                onClicked: root.datePicked("")
            }
            Accessible.role: Accessible.Button
            Accessible.name: KitTexts.clear
            Accessible.ignored: !shown
        }
        MouseArea {
            anchors.fill: parent
            anchors.rightMargin: 30
            cursorShape: Qt.PointingHandCursor
            onClicked: { root.forceActiveFocus(); popup.opened ? popup.close() : popup.open(); }
        }
        Accessible.ignored: true
    }
    HoverHandler { id: hover }
    activeFocusOnTab: true
    // Read on the item that takes the focus, so a screen reader names what Tab reached.
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.placeholderText
    Accessible.description: popup.opened && !isNaN(keyDay.getTime()) ? format(keyDay) : root.date
    // From the keyboard: Enter or Space opens the calendar, the arrows move a day or a week and Page
    // Up/Down a month, Enter takes the day shown, Escape closes the calendar only.
    property date keyDay: new Date(NaN)
    function moveKeyDay(days, months) {
        const picked = parse(date);
        const base = !isNaN(keyDay.getTime()) ? keyDay : !isNaN(picked.getTime()) ? picked : new Date();
        keyDay = new Date(base.getFullYear(), base.getMonth() + months, base.getDate() + days);
    }
    function takeKeyDay() {
        if (isNaN(keyDay.getTime()))
            return;
        const day = keyDay;
        popup.close();
        datePicked(format(day));
    }
    Keys.onPressed: (event) => {
        if (!popup.opened)
            return;
        const moves = { [Qt.Key_Left]: [-1, 0], [Qt.Key_Right]: [1, 0], [Qt.Key_Up]: [-7, 0],
                        [Qt.Key_Down]: [7, 0], [Qt.Key_PageUp]: [0, -1], [Qt.Key_PageDown]: [0, 1] };
        const move = moves[event.key];
        if (move === undefined)
            return;
        event.accepted = true;
        moveKeyDay(move[0], move[1]);
    }
    Keys.onReturnPressed: popup.opened ? takeKeyDay() : popup.open()
    Keys.onEnterPressed: popup.opened ? takeKeyDay() : popup.open()
    Keys.onSpacePressed: popup.opened ? takeKeyDay() : popup.open()
    Keys.onEscapePressed: (event) => {
        if (popup.opened) {
            popup.close();
            event.accepted = true;
        } else {
            event.accepted = false;
        }
    }

    T.Popup {
        id: popup
        y: root.height + 4
        padding: 12
        width: 7 * 36 + 2 * padding
        height: panel.implicitHeight + 2 * padding
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onClosed: root.keyDay = new Date(NaN)
        background: Rectangle { color: Core.Palette.backgroundBase; border.color: Core.Palette.borderLight; radius: 4 }
        contentItem: KitCalendarPanel {
            id: panel
            selected: isNaN(root.keyDay.getTime()) ? root.parse(root.date) : root.keyDay
            onDayClicked: (day) => { popup.close(); root.datePicked(root.format(day)); }
        }
    }

    KitLabel {
        anchors.top: parent.bottom
        anchors.topMargin: 2
        visible: root.errorMessage.length > 0
        text: root.errorMessage
        color: Core.Palette.danger
        font.pixelSize: Core.FontSize.small
    }
}
