import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Push button in the kit's look. `type`: "primary", "success", "warning", "danger", "info" or
// "plain" (white with a grey border); `busy` shows a spinner and ignores clicks meanwhile.
T.Button {
    id: control

    property string type: "plain"
    property string size: Core.Palette.componentSize
    property bool busy: false
    property bool round: false
    /// Light-tinted variant of a coloured type.
    property bool plainStyle: false
    /// Optional icon name, as SvgIcon takes it.
    property string iconName: ""

    readonly property bool coloured: type !== "plain" && type !== "default" && type !== ""
    /// The colour of a coloured type; a page may pin it to a fixed colour.
    property color baseColor: type === "primary" ? Core.Palette.primary
                                     : type === "success" ? Core.Palette.success
                                     : type === "warning" ? Core.Palette.warning
                                     : type === "danger" ? Core.Palette.danger
                                     : type === "info" ? Core.Palette.info : Core.Palette.primary
    readonly property bool interactive: enabled && !busy

    readonly property color fillColor: {
        if (coloured) {
            if (plainStyle) {
                if (!enabled)
                    return Qt.tint(baseColor, Qt.rgba(1, 1, 1, 0.95));
                if (down)
                    return Qt.tint(baseColor, Qt.rgba(0, 0, 0, 0.2));
                if (hovered || visualFocus)
                    return baseColor;
                return Qt.tint(baseColor, Qt.rgba(1, 1, 1, 0.9));
            }
            if (!enabled)
                return Qt.tint(baseColor, Qt.rgba(1, 1, 1, 0.5));
            if (down)
                return Qt.tint(baseColor, Qt.rgba(0, 0, 0, 0.2));
            if ((hovered || visualFocus) && !busy)
                return Qt.tint(baseColor, Qt.rgba(1, 1, 1, 0.3));
            return baseColor;
        }
        if (down)
            return Core.Palette.primaryLight9;
        if ((hovered || visualFocus) && interactive)
            return Core.Palette.primaryLight9;
        return Core.Palette.backgroundBase;
    }
    readonly property color edgeColor: {
        if (coloured) {
            if (plainStyle && enabled && !(hovered || visualFocus || down))
                return Qt.tint(baseColor, Qt.rgba(1, 1, 1, 0.6));
            return fillColor;
        }
        if (down)
            return Core.Palette.primary;
        if ((hovered || visualFocus) && interactive)
            return Core.Palette.primaryLight7;
        return Core.Palette.border;
    }
    readonly property color inkColor: {
        if (coloured) {
            if (plainStyle && !(hovered || visualFocus || down))
                return enabled ? baseColor : Qt.tint(baseColor, Qt.rgba(1, 1, 1, 0.5));
            return Core.Palette.textOnFill;
        }
        if (!enabled)
            return Core.Palette.textPlaceholder;
        if (down)
            return Core.Palette.primaryDark2;
        if ((hovered || visualFocus) && interactive)
            return Core.Palette.primary;
        return Core.Palette.textRegular;
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Core.Palette.controlHeightFor(size)
    leftPadding: round ? Core.Palette.controlHeightFor(size) / 2 : (size === "large" ? 19 : size === "small" ? 11 : 15)
    rightPadding: leftPadding
    topPadding: 0
    bottomPadding: 0
    spacing: 6
    font.family: Core.Palette.fontFamily
    font.pixelSize: Core.Palette.fontSizeFor(size)
    focusPolicy: enabled ? Qt.StrongFocus : Qt.NoFocus
    // Qt 6.4 tells the accessibility bus nothing of a disabled item: the reader hears it here, and a
    // disabled button no longer claims to take the focus.
    Accessible.description: enabled ? "" : KitTexts.unavailable
    Accessible.focusable: enabled
    hoverEnabled: true
    Accessible.name: text
    Accessible.role: Accessible.Button
    // A screen reader's "press" reaches the button only through this; a busy button ignores it.
    Accessible.onPressAction: if (control.interactive) control.clicked()

    // A busy button keeps its place in the tab order but takes neither clicks nor the keys that
    // press it; every other key (Tab above all) passes on, so focus never gets stuck on it.
    function isPressKey(key) {
        return key === Qt.Key_Space || key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Select;
    }
    Keys.onPressed: (event) => {
        if (!control.isPressKey(event.key))
            return;
        if (control.busy) {
            event.accepted = true;
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            // Space is the button's own key; Enter clicks as well.
            event.accepted = true;
            control.clicked();
        }
    }
    Keys.onReleased: (event) => { if (control.busy && control.isPressKey(event.key)) event.accepted = true; }
    MouseArea {
        anchors.fill: parent
        z: 10
        enabled: control.busy
        visible: control.busy
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.ForbiddenCursor
    }

    // Drawn beside the background, not in it, so a page that gives a button its own background
    // keeps the ring.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        z: 11
        radius: control.round ? height / 2 : 6
        color: "transparent"
        border.width: 2
        border.color: Core.Palette.primaryLight5
        visible: control.visualFocus
        Accessible.ignored: true
    }

    HoverHandler {
        cursorShape: control.interactive ? Qt.PointingHandCursor : Qt.ForbiddenCursor
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.spacing
            KitSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.busy
                size: control.font.pixelSize
                color: control.inkColor
            }
            SvgIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !control.busy && control.iconName.length > 0
                name: control.iconName
                size: control.font.pixelSize
                color: control.inkColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.text.length > 0
                text: control.text
                font: control.font
                color: control.inkColor
                elide: Text.ElideRight
                Behavior on color { ColorAnimation { duration: 100 } }
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Core.Palette.controlHeightFor(control.size)
        radius: control.round ? height / 2 : (control.size === "small" ? 3 : 4)
        color: control.fillColor
        border.width: 1
        border.color: control.edgeColor
        Behavior on color { ColorAnimation { duration: 100 } }
        Behavior on border.color { ColorAnimation { duration: 100 } }

        // While busy the button is washed out a little, as one that is not taking clicks.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#ffffff"
            opacity: control.busy ? 0.35 : 0
        }
    }
}
