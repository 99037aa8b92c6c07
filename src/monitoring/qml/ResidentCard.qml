import QtQuick
import QtQuick.Layouts
import Mattress.Core
import Mattress.Core as Core

// One resident's card: name and place, presence with rates or the out-of-bed column, and the band
// coloured by the bed state with the four buttons. Every text and colour comes from the card model.
Rectangle {
    id: card

    required property int index
    required property var record
    required property string name
    required property string sexText
    required property string motionText
    required property string placeText
    required property bool inBed
    required property string heartText
    required property string breathText
    required property string bandColor
    required property string stateText

    signal trendRequested(var record)
    signal reportRequested(var record)
    signal editRequested(var record)
    signal deleteRequested(int row)

    height: 200
    color: "white"
    radius: 2
    border.width: 1
    border.color: hover.hovered ? Core.Palette.primary : "#e4e7ed"
    Accessible.name: card.name

    HoverHandler { id: hover }

    Item {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 30
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        RowLayout {
            anchors.fill: parent
            Text {
                text: card.name + "<span style='font-size:15px'>(" + card.sexText + ")</span>"
                textFormat: Text.StyledText
                font.pixelSize: 20
                font.family: Core.Palette.fontFamily
            }
            Item { Layout.fillWidth: true }
            Text {
                visible: card.inBed && card.motionText.length > 0
                text: card.motionText
                font.pixelSize: 13
                font.family: Core.Palette.fontFamily
            }
            Item { Layout.fillWidth: true }
            Text {
                text: card.placeText
                font.pixelSize: 20
                font.family: Core.Palette.fontFamily
            }
        }
    }

    RowLayout {
        anchors { left: parent.left; right: parent.right; top: top.bottom }
        height: 140
        Repeater {
            model: card.inBed
                   ? [{ icon: "icon-shuijue", color: "#409eff", label: "在床" },
                      { icon: "icon-xinlv", color: "red", label: card.heartText },
                      { icon: "icon-fei1", color: "#409eff", label: card.breathText }]
                   : [{ icon: "icon-chuang-kongxian", color: Core.Palette.textRegular, label: "离床" }]
            delegate: Column {
                required property var modelData
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 4
                IconGlyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: modelData.icon
                    size: 40
                    color: modelData.color
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData.label
                    font.family: Core.Palette.fontFamily
                    font.pixelSize: 14
                }
            }
        }
    }

    Rectangle {
        objectName: "band"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.margins: 1
        height: 30
        color: card.bandColor
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            Text {
                text: card.stateText
                color: "white"
                font.family: Core.Palette.fontFamily
                font.pixelSize: 14
            }
            Item { Layout.fillWidth: true }
            Repeater {
                model: [{ icon: "icon-zhexianjiantou", name: "趋势" },
                        { icon: "icon-wanan", name: "睡眠报告" },
                        { icon: "icon-shezhi", name: "修改" },
                        { icon: "icon-shanchu", name: "删除" }]
                delegate: Item {
                    required property var modelData
                    required property int index
                    width: 18
                    height: 18
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name
                    IconGlyph {
                        anchors.centerIn: parent
                        name: modelData.icon
                        size: 14
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (index === 0) card.trendRequested(card.record)
                            else if (index === 1) card.reportRequested(card.record)
                            else if (index === 2) card.editRequested(card.record)
                            else card.deleteRequested(card.index)
                        }
                    }
                }
            }
        }
    }
}
