import QtQuick
import Mattress.Core as Core
import Mattress.Workspace
import Mattress.Kit

// The error page: "notFound" (any address no route takes) or "noPower" (no permission). One page
// with two sets of texts. Shown on its own (not inside the workspace frame) it ends the loading
// screen it inherits, since no frame will.
Item {
    id: page

    /// "notFound" or "noPower".
    property string kind: "notFound"
    readonly property bool noPower: kind === "noPower"
    readonly property string code: noPower ? WorkspaceTexts.noPowerCode : WorkspaceTexts.notFoundCode
    readonly property string message: noPower ? WorkspaceTexts.noPowerMessage : WorkspaceTexts.notFoundMessage
    readonly property string buttonText: noPower ? WorkspaceTexts.noPowerButton : WorkspaceTexts.notFoundButton

    implicitHeight: 380 + 30

    function act() {
        if (noPower) {
            // A new sign-in: nothing of this session stays, the reload shows the login screen.
            Core.App.stores.session.clear();
            Core.App.reload();
        } else {
            Core.App.router.navigate("/");
        }
    }

    function insideFrame() {
        for (let p = page.parent; p; p = p.parent) {
            if (p.objectName === "layout")
                return true;
        }
        return false;
    }

    Component.onCompleted: {
        if (!insideFrame())
            Core.LoadingScreen.done();
        entrance.start();
    }

    Rectangle {
        id: panel
        anchors.fill: parent
        anchors.margins: 15
        color: Core.Palette.backgroundBase
        radius: 4
        border.width: 1
        border.color: Core.Palette.borderLight
        clip: true

        Item {
            id: block
            width: Math.min(900, panel.width - 20)
            height: 350
            anchors.centerIn: parent

            Item {
                id: left
                width: block.width / 2
                height: block.height
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 20

                    KitLabel {
                        id: codeText
                        objectName: "errorCode"
                        width: parent.width
                        text: page.code
                        font.pixelSize: Core.FontSize.errorCode
                        color: Core.Palette.info
                        opacity: 0
                        Accessible.name: text
                        transform: Translate { id: codeShift; y: 60 }
                    }
                    Item { width: 1; height: 15 }
                    KitLabel {
                        id: messageText
                        objectName: "errorMessage"
                        width: parent.width
                        text: page.message
                        wrapMode: Text.Wrap
                        font.pixelSize: Core.FontSize.headline
                        color: Core.Palette.textPrimary
                        opacity: 0
                        Accessible.name: text
                        transform: Translate { id: messageShift; y: 60 }
                    }
                    Item { width: 1; height: 5 }
                    Item {
                        width: parent.width
                        height: button.implicitHeight
                        opacity: 0
                        id: buttonBox
                        transform: Translate { id: buttonShift; y: 60 }
                        KitButton {
                            id: button
                            objectName: "errorButton"
                            type: "primary"
                            round: true
                            size: "default"
                            text: page.buttonText
                            Accessible.name: text
                            onClicked: page.act()
                        }
                    }
                }
            }

            Image {
                id: illustration
                objectName: "errorIllustration"
                x: block.width / 2
                width: block.width / 2
                height: block.height
                source: Core.Assets.url(page.noPower ? "401" : "404")
                fillMode: Image.Stretch
                opacity: 0
                Accessible.ignored: true
            }
        }
    }

    // Code, message and button rise 60 px into place while fading in; each starts 0.1 s after the one
    // above. The picture fades in over 2 s.
    ParallelAnimation {
        id: entrance
        NumberAnimation { target: illustration; property: "opacity"; to: 1; duration: 2000 }
        NumberAnimation { target: codeText; property: "opacity"; to: 1; duration: 500 }
        NumberAnimation { target: codeShift; property: "y"; to: 0; duration: 500; easing.type: Easing.OutCubic }
        SequentialAnimation {
            PauseAnimation { duration: 100 }
            ParallelAnimation {
                NumberAnimation { target: messageText; property: "opacity"; to: 1; duration: 500 }
                NumberAnimation { target: messageShift; property: "y"; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: 200 }
            ParallelAnimation {
                NumberAnimation { target: buttonBox; property: "opacity"; to: 1; duration: 500 }
                NumberAnimation { target: buttonShift; property: "y"; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
        }
    }
}
