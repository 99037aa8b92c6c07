import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core

// Error page: "找不到此页面".
Rectangle {
    color: "#ffffff"
    RowLayout {
        anchors.centerIn: parent
        spacing: 40
        ColumnLayout {
            spacing: 12
            Text { text: "404"; color: "#409eff"; font.pixelSize: 64; font.bold: true }
            Text { text: "找不到此页面"; color: "#303133"; font.pixelSize: 20 }
            Text { text: "地址输入错误，请重新输入地址"; color: "#909399"; font.pixelSize: 14 }
            Rectangle {
                Layout.topMargin: 12
                implicitWidth: 100
                implicitHeight: 36
                radius: 4
                color: "#409eff"
                Accessible.role: Accessible.Button
                Accessible.name: "返回首页"
                Text { anchors.centerIn: parent; text: "返回首页"; color: "white"; font.pixelSize: 14 }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Core.Router.navigate("/")
                }
            }
        }
        Image {
            source: Core.Assets.url("404")
            sourceSize: Qt.size(438, 268)
        }
    }
}
