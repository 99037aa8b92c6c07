import QtQuick
import QtQuick.Templates as T
import Mattress.Core
import Mattress.Core as Core
import Mattress.Kit

// A small borderless button: one glyph of the icon font (`glyph`, drawn in `font.family`) or a short
// `text`, or a `contentItem` of the page's own. It takes focus with Tab, shows a ring while it has
// keyboard focus, answers Enter and Space like a click and reads `accessibleName` to screen readers.
// Everything is made once with the button, so a page may bind its look to fast-changing data.
T.AbstractButton {
    id: control

    /// Icon class ("icon-shezhi"); empty shows `text` instead.
    property string glyph: ""
    property color color: Core.Palette.textRegular
    /// Name read by screen readers; falls back to `text`.
    property string accessibleName: ""
    /// The focus ring's colour: pick one that stands out from what the button sits on.
    property color ringColor: Core.Palette.primary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 0
    focusPolicy: enabled ? Qt.StrongFocus : Qt.NoFocus
    // Qt 6.4 tells the accessibility bus nothing of a disabled item: the reader hears it here, and a
    // disabled button no longer claims to take the focus.
    Accessible.description: enabled ? "" : KitTexts.unavailable
    Accessible.focusable: enabled
    hoverEnabled: true
    font.family: Core.Palette.fontFamily
    font.pixelSize: Core.FontSize.body

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName.length > 0 ? accessibleName : text
    Accessible.onPressAction: control.clicked()

    // Space is the button's own key; Enter counts as a click as well, as in the kit's other buttons.
    Keys.onReturnPressed: (event) => { event.accepted = true; control.clicked(); }
    Keys.onEnterPressed: (event) => { event.accepted = true; control.clicked(); }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Text {
        text: control.glyph.length > 0 ? Assets.iconText(control.glyph) : control.text
        font: control.font
        color: control.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -2
        z: 10
        radius: 3
        color: "transparent"
        border.width: 2
        border.color: control.ringColor
        visible: control.visualFocus
        Accessible.ignored: true
    }
}
