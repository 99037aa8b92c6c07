import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Qt 6.4's month grid and weekday row set context properties on their delegates, which a bound
// component (pragma ComponentBehavior: Bound) refuses with a warning for every cell: the delegates
// here reach the file's ids through their context, which qmllint reports as unqualified access.
// qmllint disable unqualified

// The month calendar inside the kit's date pickers: year and month arrows, weekday row, day grid.
// dayClicked(date) reports a day; `selected` is marked.
Column {
    id: root

    property date selected: new Date(NaN)
    property int month: (isNaN(selected.getTime()) ? new Date() : selected).getMonth()
    property int year: (isNaN(selected.getTime()) ? new Date() : selected).getFullYear()

    /// Choosing a year from a page of twelve instead of days (a birth date lies decades back).
    property bool yearMode: false
    property int yearPageStart: year - 5

    signal dayClicked(date day)

    function shift(months) {
        let m = month + months;
        let y = year + Math.floor(m / 12);
        m = ((m % 12) + 12) % 12;
        year = y;
        month = m;
    }

    spacing: 6
    width: 7 * 36

    Item {
        width: parent.width
        height: 30
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: [{ icon: "DArrowLeft", months: -12, name: KitTexts.previousYear }, { icon: "ArrowLeft", months: -1, name: KitTexts.previousMonth }]
                delegate: navButton
            }
        }
        KitLabel {
            anchors.centerIn: parent
            text: root.yearMode ? KitTexts.yearRange(root.yearPageStart, root.yearPageStart + 11)
                                : KitTexts.yearMonth(root.year, root.month + 1)
            font.pixelSize: Core.FontSize.subtitle
            color: titleArea.containsMouse ? Core.Palette.primary : Core.Palette.textRegular
            MouseArea {
                id: titleArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.yearPageStart = root.year - 5;
                    root.yearMode = !root.yearMode;
                }
            }
            Accessible.role: Accessible.Button
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: [{ icon: "ArrowRight", months: 1, name: KitTexts.nextMonth }, { icon: "DArrowRight", months: 12, name: KitTexts.nextYear }]
                delegate: navButton
            }
        }
    }

    Component {
        id: navButton
        Item {
            required property var modelData
            width: 24
            height: 24
            EleIcon {
                anchors.centerIn: parent
                name: parent.modelData.icon
                size: 14
                color: navArea.containsMouse ? Core.Palette.primary : Core.Palette.textRegular
            }
            MouseArea {
                id: navArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (root.yearMode)
                        root.yearPageStart += parent.modelData.months > 0 ? 12 : -12;
                    else
                        root.shift(parent.modelData.months);
                }
            }
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
        }
    }

    Grid {
        visible: root.yearMode
        columns: 4
        width: parent.width
        Repeater {
            model: 12
            delegate: Item {
                id: yearCell
                required property int index
                readonly property int value: root.yearPageStart + index
                width: root.width / 4
                height: 48
                KitLabel {
                    anchors.centerIn: parent
                    text: yearCell.value
                    font.pixelSize: Core.FontSize.detail
                    color: yearCell.value === root.year || yearArea.containsMouse ? Core.Palette.primary
                                                                                  : Core.Palette.textRegular
                }
                MouseArea {
                    id: yearArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.year = yearCell.value;
                        root.yearMode = false;
                    }
                }
                Accessible.role: Accessible.Button
                Accessible.name: String(value)
            }
        }
    }

    T.AbstractDayOfWeekRow {
        id: weekdays
        visible: !root.yearMode
        width: parent.width
        implicitHeight: 28
        // Qt 6.4's qmllint finds no type for the weekday row's locale.
        locale: Qt.locale("zh_CN") // qmllint disable type
        contentItem: Row {
            Repeater {
                model: weekdays.source
                delegate: weekdays.delegate
            }
        }
        delegate: KitLabel {
            width: 36
            height: 28
            required property string shortName
            text: shortName.replace(KitTexts.weekdayPrefix, "")
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Core.FontSize.body
            color: Core.Palette.textRegular
        }
    }

    T.AbstractMonthGrid {
        id: grid
        visible: !root.yearMode
        width: parent.width
        month: root.month
        year: root.year
        // Qt 6.4's qmllint finds no type for the weekday row's locale.
        locale: Qt.locale("zh_CN") // qmllint disable type
        spacing: 0
        implicitHeight: 6 * 32
        contentItem: Grid {
            rows: 6
            columns: 7
            Repeater {
                model: grid.source
                delegate: grid.delegate
            }
        }
        delegate: Item {
            id: day
            required property var model
            readonly property bool isSelected: !isNaN(root.selected.getTime())
                                               && model.year === root.selected.getFullYear()
                                               && model.month === root.selected.getMonth()
                                               && model.day === root.selected.getDate()
            implicitWidth: 36
            implicitHeight: 32
            Rectangle {
                anchors.centerIn: parent
                width: 24
                height: 24
                radius: 12
                color: day.isSelected ? Core.Palette.primary : "transparent"
            }
            KitLabel {
                anchors.centerIn: parent
                text: day.model.day
                font.pixelSize: Core.FontSize.small
                font.bold: day.model.today
                color: day.isSelected ? Core.Palette.textOnFill
                       : day.model.today ? Core.Palette.primary
                       : day.model.month === grid.month ? Core.Palette.textRegular : Core.Palette.textPlaceholder
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.dayClicked(day.model.date)
            }
            Accessible.role: Accessible.Button
            Accessible.name: day.model.year + "-" + (day.model.month + 1) + "-" + day.model.day
        }
    }
}
