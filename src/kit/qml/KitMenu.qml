import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core

// The kit's drop-down menu: a rounded panel in the palette's control colour with padding, for
// entries built from KitMenuItem.
T.Menu {
    id: menu

    margins: 0
    padding: 6
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    delegate: KitMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        implicitWidth: 160
        radius: 4
        color: Core.Palette.backgroundBase
        border.width: 1
        border.color: Core.Palette.borderLight
    }
}
