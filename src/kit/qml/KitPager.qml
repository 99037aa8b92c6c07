pragma ComponentBehavior: Bound
import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Kit

// Draws a PagerModel: with `full` the total, the page-size chooser and the jump field as well;
// without it the small form (24 px buttons, 12 px text) of the alarm feed.
Row {
    id: bar

    required property PagerModel pager
    property bool full: true
    readonly property int buttonSize: full ? 32 : 24
    readonly property int textSize: full ? Core.FontSize.body : Core.FontSize.small

    spacing: 6

    /// The button to give the keyboard focus back to once the row is rebuilt.
    property string keyboardKey: ""

    KitLabel {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        text: KitTexts.total(bar.pager.total)
        font.pixelSize: bar.textSize
    }
    KitSelect {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        // Qt 6.4's qmllint knows no array methods on a list from C++.
        model: bar.pager.pageSizes.map(s => ({ value: s, label: KitTexts.perPage(s) })) // qmllint disable type
        value: bar.pager.pageSize
        accessibleName: KitTexts.pageSizeName
        onPicked: (value) => { if (value !== undefined) bar.pager.choosePageSize(value) }
    }
    Repeater {
        // Qt 6.4's qmllint knows no array methods on a list from C++.
        model: [{ kind: "previous" }].concat(bar.pager.buttons).concat([{ kind: "next" }]) // qmllint disable type
        delegate: KitIconButton {
            id: pageButton
            required property var modelData
            readonly property bool current: modelData.current === true
            // A page number wider than the square (a huge total) widens its button instead of spilling out.
            width: Math.max(bar.buttonSize, implicitContentWidth + 12)
            height: bar.buttonSize
            // The arrows at the ends are off (and out of the tab order) where there is no page to go to.
            enabled: modelData.kind === "previous" ? bar.pager.canGoBack
                   : modelData.kind === "next" ? bar.pager.canGoForward : true
            text: modelData.kind === "previous" ? "<" : modelData.kind === "next" ? ">"
                : modelData.kind === "page" ? String(modelData.page) : "..."
            accessibleName: modelData.kind === "previous" ? KitTexts.previousPage
                          : modelData.kind === "next" ? KitTexts.nextPage
                          : modelData.kind === "moreBack" ? KitTexts.pagesBack
                          : modelData.kind === "moreForward" ? KitTexts.pagesForward
                          : KitTexts.pageNumber(modelData.page)
            Accessible.checkable: modelData.kind === "page"
            Accessible.checked: current
            font.family: Core.Palette.fontFamily
            font.pixelSize: bar.textSize
            color: current ? Core.Palette.textOnFill : enabled ? Core.Palette.textRegular : Core.Palette.textDisabled
            background: Rectangle {
                radius: 2
                color: pageButton.current ? Core.Palette.primary : Core.Palette.background
            }
            readonly property string key: modelData.kind === "page" ? "page:" + modelData.page : modelData.kind
            // A new page rebuilds the row of buttons: the one that had the keyboard gets it back.
            Component.onCompleted: {
                if (bar.keyboardKey === key) {
                    bar.keyboardKey = "";
                    forceActiveFocus(Qt.TabFocusReason);
                }
            }
            onClicked: {
                bar.keyboardKey = visualFocus ? key : "";
                if (modelData.kind === "previous") bar.pager.previous();
                else if (modelData.kind === "next") bar.pager.next();
                else if (modelData.kind === "moreBack") bar.pager.moreBack();
                else if (modelData.kind === "moreForward") bar.pager.moreForward();
                else bar.pager.choosePage(modelData.page);
            }
        }
    }
    KitLabel {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        text: KitTexts.goTo
        font.pixelSize: bar.textSize
    }
    KitTextField {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        width: 50
        accessibleName: KitTexts.goTo
        text: bar.pager.currentPage
        // The field shows the page it led to, never what was typed past the pages there are.
        function go() {
            bar.pager.jump(text);
            text = Qt.binding(() => String(bar.pager.currentPage));
        }
        onAccepted: go()
        onEditingFinished: go()
    }
    KitLabel {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        text: KitTexts.pageUnit
        font.pixelSize: bar.textSize
    }
}
