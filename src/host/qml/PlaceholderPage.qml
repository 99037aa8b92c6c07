import QtQuick
import Mattress.Core as Core
import Mattress.Workspace

// Shown for a route whose page is not part of this build. Like every top-level page it ends the
// loading screen it inherits.
Rectangle {
    color: Core.Palette.background
    Text {
        anchors.centerIn: parent
        text: WorkspaceTexts.pageUnderConstruction
        color: Core.Palette.textSecondary
        font.pixelSize: Core.FontSize.headline
    }
    Component.onCompleted: Core.LoadingScreen.done()
}
