import QtQuick
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The logo: the full form (emblem and title on the logo-bar colour) or the compact emblem. A click
// folds or unfolds the menu (not saved), except in "transverse".
Rectangle {
    id: logo
    objectName: "layoutLogo"

    property string arrangement: "defaults"
    property int clientWidth: 1280
    required property Core.ThemeConfigStore theme
    readonly property bool full: WorkspaceRules.fullLogo(theme.isCollapse, arrangement, clientWidth)

    width: full ? 220 : (parent ? parent.width : 64)
    height: full ? 71 : 70
    color: Core.Palette.logoBar
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: theme.globalTitle

    function flip() {
        if (arrangement !== "transverse")
            theme.isCollapse = !theme.isCollapse;
    }
    Keys.onReturnPressed: flip()
    Keys.onSpacePressed: flip()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5
        transformOrigin: Item.Center
        Image {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            source: Core.Assets.url("logo-mini")
            sourceSize.width: 40
            sourceSize.height: 40
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        KitLabel {
            visible: logo.full
            anchors.verticalCenter: parent.verticalCenter
            text: logo.theme.globalTitle
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            color: Core.Palette.textOnFill
            font.pixelSize: Core.FontSize.headline
        }
        // A 0.3 s scale-in that overshoots to 1.2 at 80 % of the time.
        SequentialAnimation on scale {
            id: appear
            running: true
            NumberAnimation { from: 0; to: 1.2; duration: 240 }
            NumberAnimation { to: 1; duration: 60 }
        }
    }
    onFullChanged: appear.restart()

    MouseArea {
        anchors.fill: parent
        cursorShape: logo.arrangement === "transverse" ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: logo.flip()
    }
}
