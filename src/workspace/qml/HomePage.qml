import QtQuick
import QtQuick.Layouts
import Mattress.Core as Core

// Welcome page.
Rectangle {
    color: "#ffffff"
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        Image {
            Layout.alignment: Qt.AlignHCenter
            source: Core.Assets.url("index-bg")
            sourceSize: Qt.size(517, 429)
            Layout.maximumWidth: 517
            Layout.maximumHeight: 429
            fillMode: Image.PreserveAspectFit
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "欢迎使用" + Core.Stores.themeConfig.globalTitle
            color: "#303133"
            font.pixelSize: 20
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "前往用户管理"
            color: "#409eff"
            font.pixelSize: 14
            Accessible.role: Accessible.Link
            Accessible.name: text
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Core.Router.navigate("/bus/customer")
            }
        }
    }
}
