import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core

// Error page: "没有权限".
Rectangle {
    color: "#ffffff"
    RowLayout {
        anchors.centerIn: parent
        spacing: 40
        ColumnLayout {
            spacing: 12
            Text { text: "401"; color: "#409eff"; font.pixelSize: 64; font.bold: true }
            Text { text: "没有权限"; color: "#303133"; font.pixelSize: 20 }
            Text { text: "您未被授权，没有操作权限~"; color: "#909399"; font.pixelSize: 14 }
            Rectangle {
                Layout.topMargin: 12
                implicitWidth: 100
                implicitHeight: 36
                radius: 4
                color: "#409eff"
                Accessible.role: Accessible.Button
                Accessible.name: "重新授权"
                Text { anchors.centerIn: parent; text: "重新授权"; color: "white"; font.pixelSize: 14 }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        Core.Stores.session.clear()
                        Core.App.reload()
                    }
                }
            }
        }
        Image {
            source: Core.Assets.url("401")
            sourceSize: Qt.size(438, 268)
        }
    }
}
