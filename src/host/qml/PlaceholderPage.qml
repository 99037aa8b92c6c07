import QtQuick

// Shown for a route whose page is not part of this build.
Rectangle {
    color: "#f5f7fa"
    Text {
        anchors.centerIn: parent
        text: "页面建设中"
        color: "#909399"
        font.pixelSize: 20
    }
}
