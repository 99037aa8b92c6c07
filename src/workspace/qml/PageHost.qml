import QtQuick
import Mattress.Core as Core

// Hosts the page one level below a parent menu route ("/device" -> "/system/device").
Item {
    Loader {
        anchors.fill: parent
        readonly property string file: Core.App.router.matchedComponents.length > 2 ? Core.App.router.matchedComponents[2] : ""
        source: file !== "" && Core.Assets.has(file) ? Core.Assets.url(file) : ""
    }
}
