import QtQuick
import Mattress.Core as Core
import Mattress.Monitoring
import Mattress.Kit

// The live channel's state, always on screen: a quiet green line while connected, a red bar the
// operator cannot miss while cards and alarms may be stale. Both states have the same height, so
// the cards below never jump when the link comes and goes.
Rectangle {
    id: banner
    objectName: "connectionBanner"

    required property BoardController controller

    implicitHeight: 30
    color: controller.connectionOk ? Core.Palette.bannerOk : Core.Palette.bannerLost
    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    KitLabel {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, banner.width - 20)
        text: banner.controller.connectionText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: banner.controller.connectionOk ? Core.Palette.bannerOkText : Core.Palette.textOnFill
        font.pixelSize: banner.controller.connectionOk ? Core.FontSize.small : Core.FontSize.subtitle
        font.bold: !banner.controller.connectionOk
    }

    SequentialAnimation on opacity {
        running: !banner.controller.connectionOk
        loops: Animation.Infinite
        alwaysRunToEnd: true
        NumberAnimation { to: 0.6; duration: 700 }
        NumberAnimation { to: 1.0; duration: 700 }
    }
}
