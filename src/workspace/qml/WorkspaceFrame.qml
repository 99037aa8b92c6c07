import QtQuick
import Mattress.Core as Core

// The frame of the workspace routes: shows the page of the matched child route.
Rectangle {
    id: frame
    color: Core.Palette.bgColorPage !== undefined ? Core.Palette.bgColorPage : "#f5f7fa"

    Loader {
        anchors.fill: parent
        readonly property string file: Core.Router.matchedComponents.length > 1 ? Core.Router.matchedComponents[1] : ""
        source: file !== "" && Core.Assets.has(file) ? Core.Assets.url(file) : ""
    }
    Component.onCompleted: Core.LoadingScreen.done(600)
}
