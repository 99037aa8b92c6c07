import QtQuick
import Mattress.Core
import Mattress.Core as Core
import Mattress.Monitoring

// Draws a PagerModel: with `full` the total, the page-size chooser and the jump field as well;
// without it the small form (24 px buttons, 12 px text) of the alarm feed.
Row {
    id: bar

    required property PagerModel pager
    property bool full: true
    readonly property int buttonSize: full ? 32 : 24
    readonly property int textSize: full ? 14 : 12

    spacing: 6

    Text {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        text: "共 " + bar.pager.total + " 条"
        font.pixelSize: bar.textSize
        font.family: Core.Palette.fontFamily
    }
    KitSelect {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        model: bar.pager.pageSizes.map(s => ({ value: s, label: s + "条/页" }))
        value: bar.pager.pageSize
        accessibleName: "每页条数"
        onPicked: (value) => { if (value !== undefined) bar.pager.choosePageSize(value) }
    }
    Repeater {
        model: [{ kind: "previous" }].concat(bar.pager.buttons).concat([{ kind: "next" }])
        delegate: Rectangle {
            required property var modelData
            readonly property bool enabledButton: modelData.kind === "previous" ? bar.pager.canGoBack
                                                : modelData.kind === "next" ? bar.pager.canGoForward : true
            width: bar.buttonSize
            height: bar.buttonSize
            radius: 2
            color: modelData.current ? Core.Palette.primary : "#f4f4f5"
            Accessible.role: Accessible.Button
            Accessible.name: label.text
            Text {
                id: label
                anchors.centerIn: parent
                text: modelData.kind === "previous" ? "<" : modelData.kind === "next" ? ">"
                    : modelData.kind === "page" ? modelData.page : "..."
                color: modelData.current ? "white" : enabledButton ? "#606266" : "#c0c4cc"
                font.pixelSize: bar.textSize
            }
            MouseArea {
                anchors.fill: parent
                enabled: parent.enabledButton
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (modelData.kind === "previous") bar.pager.previous();
                    else if (modelData.kind === "next") bar.pager.next();
                    else if (modelData.kind === "moreBack") bar.pager.moreBack();
                    else if (modelData.kind === "moreForward") bar.pager.moreForward();
                    else bar.pager.choosePage(modelData.page);
                }
            }
        }
    }
    Text {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        text: "前往"
        font.pixelSize: bar.textSize
        font.family: Core.Palette.fontFamily
    }
    KitTextField {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        width: 50
        accessibleName: "前往"
        text: bar.pager.currentPage
        onAccepted: bar.pager.jump(text)
        onEditingFinished: bar.pager.jump(text)
    }
    Text {
        visible: bar.full
        anchors.verticalCenter: parent.verticalCenter
        text: "页"
        font.pixelSize: bar.textSize
        font.family: Core.Palette.fontFamily
    }
}
