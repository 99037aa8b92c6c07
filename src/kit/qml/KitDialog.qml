import QtQuick
import QtQuick.Templates as T
import Mattress.Core as Core
import Mattress.Kit

// Modal dialog: title, close mark, body, and a right-aligned row of buttons (put them in
// `buttons`). Escape and the close mark close it; a click on the dimmed page does not, so a
// half-filled form is not lost by a stray click.
T.Dialog {
    id: control

    property bool closable: true
    property bool closeOnClickModal: false
    property alias buttons: buttonRow.data
    /// Distance of the dialog from the top of the window, as a share of the window height.
    property real topShare: 0.15
    /// The control that had the focus when the dialog opened: it gets it back when the dialog
    /// closes, so the keyboard goes on from there, not from the page's first control.
    property Item returnFocusTo: null

    onAboutToShow: returnFocusTo = parent ? parent.Window.activeFocusItem : null

    /// Puts the keyboard on the body's first control, so that Tab walks the form from its top
    /// rather than from the close mark or the buttons. False when the body has nothing to focus.
    function focusFirstField() {
        const body = control.contentItem;
        if (!body)
            return false;
        const first = body.nextItemInFocusChain(true);
        for (let p = first; p; p = p.parent) {
            if (p === body) {
                first.forceActiveFocus(Qt.TabFocusReason);
                return true;
            }
        }
        return false;
    }

    /// Whether the keyboard is on a control of the body.
    function bodyHasFocus() {
        const body = control.contentItem;
        for (let p = body ? body.Window.activeFocusItem : null; p; p = p.parent) {
            if (p === body)
                return true;
        }
        return false;
    }

    /// Scrolls a Flickable body so that @p item, a control inside it, is wholly in view.
    function reveal(item) {
        const body = control.contentItem;
        if (!item || !body || !(body instanceof Flickable))
            return;
        let inside = false;
        for (let p = item.parent; p && !inside; p = p.parent)
            inside = p === body.contentItem;
        if (!inside)
            return;
        const top = item.mapToItem(body.contentItem, 0, 0).y;
        const margin = 8;
        let y = body.contentY;
        if (top - margin < y)
            y = top - margin;
        else if (top + item.height + margin > y + body.height)
            y = top + item.height + margin - body.height;
        body.contentY = Math.max(0, Math.min(y, body.contentHeight - body.height));
    }
    onClosed: {
        const back = returnFocusTo;
        returnFocusTo = null;
        if (back && back.visible && back.enabled)
            back.forceActiveFocus(Qt.TabFocusReason);
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    width: 500
    x: Math.round(((parent ? parent.width : width) - width) / 2)
    y: Math.max(16, Math.round((parent ? parent.height : 0) * topShare))
    padding: 20
    topPadding: 30
    bottomPadding: 30
    font.family: Core.Palette.fontFamily
    font.pixelSize: Core.FontSize.body
    closePolicy: (closable ? T.Popup.CloseOnEscape : T.Popup.NoAutoClose)
                 | (closeOnClickModal ? T.Popup.CloseOnPressOutside : T.Popup.NoAutoClose)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    header: Item {
        implicitHeight: 54
        KitLabel {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: closeMark.left
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            height: 34
            objectName: "dialogTitle"
            text: control.title
            // A title may carry a name from the service: plain text, cut short at the close mark.
            textFormat: Text.PlainText
            font.pixelSize: Core.FontSize.title
            color: Core.Palette.textPrimary
            verticalAlignment: Text.AlignTop
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        KitIconButton {
            id: closeMark
            objectName: "dialogClose"
            visible: control.closable
            anchors.top: parent.top
            anchors.right: parent.right
            width: 54
            height: 54
            accessibleName: KitTexts.close
            onClicked: control.reject()
            contentItem: Item {
                EleIcon {
                    anchors.centerIn: parent
                    name: "Close"
                    size: 16
                    color: closeMark.hovered ? Core.Palette.primary : Core.Palette.info
                }
            }
        }
    }

    footer: Item {
        implicitHeight: buttonRow.children.length > 0 ? buttonRow.implicitHeight + 30 : 0
        implicitWidth: buttonRow.implicitWidth + 40
        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.top: parent.top
            anchors.topMargin: 10
            spacing: 12
        }
    }

    background: Item {
        KitShadow {
            anchors.fill: parent
            blur: 18
            radius: 4
            offsetY: 6
            strength: 0.12
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: Core.Palette.backgroundBase
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
